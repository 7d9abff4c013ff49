#pragma once

#include <string>
#include <vector>

namespace ravelo {

// A line such as "JPEG image (*.jpe,*.jpeg,*.jpg)" for each kind of file that has an extension
// that `is_supported` accepts. No lines when that is null.
std::vector<std::u16string> SupportedFormatLines(bool (*is_supported)(const char16_t* extension));

}  // namespace ravelo
