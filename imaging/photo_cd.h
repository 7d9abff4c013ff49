#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

// An image pack at 24 bits. Step 1 is 192 by 128 pixels, and each further step doubles both sides.
std::optional<KitImage> KitReadPhotoCd(const KitSource& source, size_t step);

// One thumbnail of an overview pack, 192 by 128 pixels at 24 bits.
std::optional<KitImage> KitReadPhotoCdOverview(const KitSource& source, size_t index);

}  // namespace ravelo
