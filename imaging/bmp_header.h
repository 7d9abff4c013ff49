// What the headers of a BMP file say, in all their Windows and OS/2 versions.
#pragma once

#include <array>

#include "imaging/fields.h"
#include "imaging/kit_image.h"

namespace ravelo {

struct BmpHeader {
  KitInfo info;
  bool top_down = false;
  bool run_length_coded = false;
  uint64_t data_offset = 0;
  Palette palette{};  // Up to 8 bits a pixel. Entries that the file lacks are black.
  // Above 8 bits a pixel: where red, green, blue and alpha lie in it.
  std::array<uint32_t, 4> masks{};
};

// Throws a KitFailure for a header that is damaged, too large, or of a kind that cannot be read.
BmpHeader ReadBmpHeader(const Fields& file);

}  // namespace ravelo
