// Pictures that a helper hands to a library that decodes them whole, and so must size first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravelo::pellix {

// Decoded, a picture takes several times its pixels in memory on its way into a PDF. A page of A3
// at 600 dpi stays within this; a picture past it is not decoded.
constexpr int64_t kMostPixels = 80'000'000;

struct PictureHeader {
  int format;  // Leptonica's code.
  int64_t width;
  int64_t height;
  int bits_per_sample;
  int samples_per_pixel;
  int64_t frames = 1;
  // What decoding it makes, every frame of an animation counted.
  int64_t decoded_pixels = 0;

  int64_t pixels() const { return decoded_pixels; }
};

// What the headers of a picture of pixels say (PNG, JPEG, GIF, TIFF, BMP, WebP), read as each
// format lays them out and without decoding anything, so that a small file which claims huge
// pictures costs no more than its bytes. None for other bytes, and for a header that gives no
// sound size.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

// Its size in words: "640 by 480 pixels", or "30 frames of 640 by 480 pixels".
std::string DescribeSize(const PictureHeader& header);

}  // namespace ravelo::pellix
