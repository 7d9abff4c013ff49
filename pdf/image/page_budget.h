// What the pages of one file may decode to together.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/kit_image.h"
#include "pdf/image/image_transformer.h"

namespace ravelo {

// Each page is decoded on its own, yet every page costs its decoding and its part of the result,
// and pages may share one strip or compress far better than any picture does. So the wanted pages
// of a file decode to no more than a few of the largest images (4 GB), or beyond that to no more
// than this many bytes for each byte of the file. A fax of thousands of pages stays well within.
constexpr uint64_t kMostDecodedBytes = 4 * kKitMaxPixels * 4;
constexpr uint64_t kDecodedBytesPerFileByte = 256;

// Reads the information of each wanted page of an open multi-page reader, which says `count`
// pages, and fails with IMG_E_KIT_NO_MEMORY and the reason when they are too large together.
bool CheckPagesFit(ImageTransformer& reader, size_t count);

}  // namespace ravelo
