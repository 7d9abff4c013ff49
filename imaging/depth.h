#pragma once

#include "imaging/kit_image.h"

namespace ravelo {

// A sample of 1, 2, 4 or 8 bits in a row whose bytes are filled from the highest bit.
inline uint8_t PackedSample(const uint8_t* row, size_t index, size_t bits) {
  return row[index * bits / 8] >> (8 - bits - index * bits % 8) & ((1 << bits) - 1);
}

// The same picture at another depth. Alpha that has no room is laid over white paper. Only an
// image with a palette can go to 1 or 8 bits; anything else throws a KitFailure.
KitImage ToDepth(KitImage image, uint32_t bits);

// An image of 24 or 32 bits whose colours are all gray, at 8 bits.
KitImage RedAsGray(const KitImage& image);

}  // namespace ravelo
