#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

std::optional<KitInfo> KitBmpInfo(const KitSource& source);

// A file is opaque unless it has an alpha mask, and an alpha above 0 somewhere.
std::optional<KitImage> KitReadBmp(const KitSource& source, uint32_t bits);

}  // namespace ravelo
