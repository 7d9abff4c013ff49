#pragma once

#include <cstdint>

#include "imaging/kit_image.h"

namespace ravelo {

// Whole units, of which neither side has more than a PDF page may or less than one.
struct ImagePageSize {
  int width;
  int height;
  int user_unit = 1;  // Points to a unit.

  bool operator==(const ImagePageSize&) const = default;
};

// No argument is 0. Without an absolute unit the image counts as 96 pixels per inch.
ImagePageSize ComputeImagePageSize(uint32_t width, uint32_t height, Resolution resolution);

}  // namespace ravelo
