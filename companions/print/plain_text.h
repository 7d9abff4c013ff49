#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravelo::office {

// A text file as UTF-8 without a byte-order mark. It may be UTF-8 or UTF-16, with or without a
// mark; any other text is read as Western. Nothing when the bytes are no text.
std::optional<std::string> DecodeText(std::string_view bytes);

}  // namespace ravelo::office
