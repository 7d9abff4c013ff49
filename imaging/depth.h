#pragma once

#include "imaging/kit_image.h"

namespace ravelo {

// The same picture at another depth. Alpha that has no room is laid over white paper. Only an
// image with a palette can go to 1 or 8 bits; anything else throws a KitFailure.
KitImage ToDepth(KitImage image, uint32_t bits);

}  // namespace ravelo
