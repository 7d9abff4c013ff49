#pragma once

#include <optional>
#include <string_view>

#include "imaging/kit_image.h"

namespace ravelo {

// Has the office helper draw a WMF or EMF file, stretched over a white image of 24 bits.
std::optional<KitImage> KitRenderMetafile(std::u16string_view path, int width, int height);

}  // namespace ravelo
