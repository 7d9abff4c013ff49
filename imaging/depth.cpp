#include "imaging/depth.h"

#include "imaging/kit_error.h"

namespace ravelo {
namespace {

using Rgba = std::array<uint8_t, 4>;

uint8_t IndexAt(const KitImage& image, const uint8_t* row, size_t x) {
  return image.bits == 8 ? row[x] : PackedSample(row, x, 1);
}

Rgba ColorAt(const KitImage& image, const uint8_t* row, size_t x) {
  if (image.bits <= 8) {
    const PaletteColor& color = image.palette[IndexAt(image, row, x)];
    return {color.red, color.green, color.blue, 255};
  }
  const uint8_t* pixel = row + x * (image.bits / 8);
  return {pixel[0], pixel[1], pixel[2], image.bits == 32 ? pixel[3] : uint8_t{255}};
}

void ConvertRow(const KitImage& image, const uint8_t* from, uint32_t bits, uint8_t* to) {
  for (size_t x = 0; x < image.width; ++x) {
    if (bits == 1) {
      to[x / 8] |= (IndexAt(image, from, x) & 1) << (7 - x % 8);
    } else if (bits == 8) {
      to[x] = IndexAt(image, from, x);
    } else if (const Rgba color = ColorAt(image, from, x); bits == 24) {
      for (size_t i = 0; i < 3; ++i) *to++ = OnWhite(color[i], color[3]);
    } else {
      for (const uint8_t component : color) *to++ = component;
    }
  }
}

}  // namespace

KitImage ToDepth(KitImage image, uint32_t bits) {
  if (image.bits == bits) return image;
  const bool possible = bits == 24 || bits == 32 || ((bits == 1 || bits == 8) && image.bits <= 8);
  if (!possible) throw KitFailure{KitError::kBadArgument, "the image's depth is not supported"};

  KitImage result = KitImage::Allocate(image.width, image.height, bits);
  if (bits <= 8) result.palette = image.palette;
  for (size_t y = 0; y < image.height; ++y) ConvertRow(image, image.row(y), bits, result.row(y));
  return result;
}

KitImage RedAsGray(const KitImage& image) {
  KitImage gray = KitImage::Allocate(image.width, image.height, 8);
  gray.palette = GrayRamp();
  for (size_t i = 0; i < gray.pixels.size(); ++i) {
    gray.pixels.data()[i] = image.pixels.data()[i * (image.bits / 8)];
  }
  return gray;
}

}  // namespace ravelo
