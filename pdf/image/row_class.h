// A guess from one row of pixels at whether an image is a drawing or a photograph.
#pragma once

#include <cstdint>

namespace ravelo {

enum class RowClass {
  kUnknown = 0,  // Too narrow or too shallow to tell.
  kFlat = 1,
  kMostlyFlat = 2,
  kSmooth = 3,
  kPhotograph = 4,
};

// Looks at the first sample of each pixel, but counts the colours of a 24-bit row whole.
RowClass ClassifyImageRow(const uint8_t* row, uint32_t width, uint32_t bits);

}  // namespace ravelo
