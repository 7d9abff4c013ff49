#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravelo::office {

// The bytes of a PNG of that size which the metafile fills; nothing, with the last error set, on
// failure.
std::optional<std::string> DrawMetafile(std::u16string_view path, int width, int height);

}  // namespace ravelo::office
