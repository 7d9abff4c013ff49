#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

// The depth is 8 for gray and for a palette, 32 with an alpha channel, and else 24.
std::optional<KitInfo> KitPngInfo(const KitSource& source);

// Transparency that the depth has no room for is laid over white.
std::optional<KitImage> KitReadPng(const KitSource& source, uint32_t bits);

}  // namespace ravelo
