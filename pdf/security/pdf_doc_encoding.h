// PDFDocEncoding, in which the levels below AES-256 hold a password that it can spell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravelo {

// The UTF-8 text in PDFDocEncoding, one byte a character; nothing when it has a character that the
// encoding lacks, or a byte that is not UTF-8.
std::optional<std::string> ToPdfDocEncoding(std::string_view utf8);

}  // namespace ravelo
