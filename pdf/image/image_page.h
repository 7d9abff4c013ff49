#pragma once

#include <cstdint>

#include "imaging/kit_image.h"

namespace ravelo {

enum ImageCompression : uint32_t {
  kImageCompressionAuto = 0,
  kImageCompressionFlate = 1,
  kImageCompressionJpeg = 2,
};

constexpr Resolution kDefaultResolution{ResolutionUnit::kInch, 96, 96};

// What a reader tells the page writer about one image.
struct ImagePage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 24;         // The depth that the page is written at: 1, 8 or 24.
  uint32_t file_bits = 24;    // As the format states it; 0 leaves the colours to the viewer.
  uint32_t loaded_bits = 24;  // The depth of the decoded pixels: 1, 8, 24, or 32 with alpha.
  Resolution resolution = kDefaultResolution;
  Orientation orientation = Orientation::kTopLeft;
};

}  // namespace ravelo
