/*
 * Turns numbers that a file claims into values the rest of the code can use, and gives out zeroed
 * pixel memory. KitImage::Allocate checks the size before it narrows the sides to 32 bits and
 * works out the byte count. Sizes out of range throw, while odd resolutions and orientations fall
 * back to a default.
 */
#include "imaging/kit_image.h"

#include <fmt/format.h>

#include <algorithm>

#include "imaging/kit_error.h"

namespace ravelo {

void CheckImageSize(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) throw KitFailure{KitError::kBadHeader, "the image has no pixels"};
  // Divides because a product could wrap: 2^40 by 2^40 pixels would multiply to 0 in 64 bits and
  // pass.
  if (width > kKitMaxPixels / height) {
    throw KitFailure{KitError::kNoMemory,
                     fmt::format("the image is too large ({} by {} pixels)", width, height)};
  }
}

int32_t WholeResolution(double value) {
  constexpr double kFinest = 10'000'000;
  // NaN fails both comparisons, so it gives 0 and is not cast.
  return value >= 1 && value <= kFinest ? static_cast<int32_t>(value) : 0;
}

Orientation ToOrientation(uint32_t number) {
  const bool known = number >= 1 && number <= static_cast<uint32_t>(Orientation::kLeftBottom);
  return known ? static_cast<Orientation>(number) : Orientation::kTopLeft;
}

Palette GrayRamp(size_t levels) {
  Palette palette{};
  for (size_t i = 0; i < levels; ++i) {
    // Four levels give 0, 85, 170 and 255. One level would divide by zero.
    const auto gray = static_cast<uint8_t>(i * 255 / (levels - 1));
    palette[i] = {gray, gray, gray};
  }
  return palette;
}

PixelBlock::PixelBlock(size_t size)
    : data_(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1))), size_(size) {
  if (!data_) throw std::bad_alloc();
}

KitImage KitImage::Allocate(uint64_t width, uint64_t height, uint32_t bits) {
  CheckImageSize(width, height);
  KitImage image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), bits};
  image.pixels = PixelBlock(image.row_size() * height);
  return image;
}

}  // namespace ravelo
