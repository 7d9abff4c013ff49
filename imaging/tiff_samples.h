// The samples of a TIFF page, gathered from its strips or tiles and its planes.
#pragma once

#include "imaging/kit_image.h"
#include "imaging/tiff_file.h"

namespace ravelo {

// The first `channels` samples of each pixel of the selected page, a byte for each. Samples of up
// to 8 bits keep their values; longer ones and floating-point ones are scaled to 0 to 255.
KitImage ReadTiffSamples(const TiffFile& file, size_t channels);

// A page of one sample of one bit, as it is stored.
KitImage ReadTiffBits(const TiffFile& file);

// Strips or tiles.
struct TiffBlocks {
  // Refuses a page whose blocks are far larger than an image may be.
  explicit TiffBlocks(const TiffFile& file);

  uint32_t page_width, page_height;
  bool tiled;
  uint32_t width, height;
  uint64_t size, row_size;
};

}  // namespace ravelo
