// Pixels in memory, and what a file says about them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace ravelo {

// A header that claims more pixels than this (16384 by 16384, or A0 at 400 per inch) is refused
// with KitError::kNoMemory before anything is allocated.
constexpr uint64_t kKitMaxPixels = uint64_t{1} << 28;

// Throws a KitFailure for a size that is empty or over the limit.
void CheckImageSize(uint64_t width, uint64_t height);

enum class ResolutionUnit { kNone = 0, kInch = 1, kCentimetre = 2, kMetre = 3 };

// Pixels per unit; 0 where the file does not say.
struct Resolution {
  ResolutionUnit unit = ResolutionUnit::kInch;
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const Resolution&) const = default;
};

// The whole part of a resolution, or 0 for one that no real image has.
int32_t WholeResolution(double value);

// Where the first stored row and the first stored column are shown, numbered as in TIFF and EXIF.
enum class Orientation {
  kTopLeft = 1,
  kTopRight,
  kBottomRight,
  kBottomLeft,
  kLeftTop,
  kRightTop,
  kRightBottom,
  kLeftBottom,
};

Orientation ToOrientation(uint32_t number);

struct KitInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 0;  // Per pixel, as the file stores them.
  Resolution resolution;
  Orientation orientation = Orientation::kTopLeft;
};

struct PaletteColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const PaletteColor&) const = default;
};

using Palette = std::array<PaletteColor, 256>;

// Even steps from black to white in the first `levels` entries.
Palette GrayRamp(size_t levels = 256);

// What a colour component of that opacity looks like on white paper.
inline uint8_t OnWhite(uint8_t value, uint8_t alpha) {
  return 255 - ((255 - value) * alpha + 127) / 255;
}

inline PaletteColor OnWhite(PaletteColor color, uint8_t alpha) {
  return {OnWhite(color.red, alpha), OnWhite(color.green, alpha), OnWhite(color.blue, alpha)};
}

// Zeroed bytes that take up no memory until they are written, so that a header which lies about
// its size costs nothing. Throws std::bad_alloc.
class PixelBlock {
 public:
  PixelBlock() = default;
  explicit PixelBlock(size_t size);

  uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  std::string_view bytes() const { return {reinterpret_cast<const char*>(data()), size_}; }

 private:
  struct Free {
    void operator()(uint8_t* data) const { std::free(data); }
  };

  std::unique_ptr<uint8_t, Free> data_;
  size_t size_ = 0;
};

// Rows run from top to bottom with nothing between them. Pixels of 1 bit (highest bit first, rows
// filled up to whole bytes) and of 8 bits index the palette; those of 24 bits are red, green and
// blue, and those of 32 bits end with an alpha that is not multiplied in.
struct KitImage {
  static constexpr int kNoTransparentIndex = -1;

  // All zero. Checks the size first.
  static KitImage Allocate(uint64_t width, uint64_t height, uint32_t bits);

  size_t row_size() const { return (size_t{width} * bits + 7) / 8; }
  uint8_t* row(size_t y) const { return pixels.data() + y * row_size(); }

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 0;
  Palette palette{};
  int transparent_index = kNoTransparentIndex;
  PixelBlock pixels;
};

}  // namespace ravelo
