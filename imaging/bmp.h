#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

std::optional<KitInfo> KitBmpInfo(const KitSource& source);

// A file without an alpha mask is opaque, whatever its spare bytes hold.
std::optional<KitImage> KitReadBmp(const KitSource& source, uint32_t bits);

}  // namespace ravelo
