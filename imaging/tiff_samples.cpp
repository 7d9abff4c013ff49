/*
 * Turns the strips or tiles of the selected page into rows of 8-bit samples, or of packed bits for
 * bilevel pages. TiffBlocks measures the page and refuses what is too large; ForEachRow then
 * decodes one block after another into a single buffer and hands over its rows, cut to the page.
 * SampleFormat brings each stored sample to a byte. Samples of fewer than 8 bits keep their small
 * values, so the caller has to scale them or look them up.
 */
#include "imaging/tiff_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ravelo {
namespace {

// Copies the bytes because a row need not be aligned for the number's type.
template <typename Number>
Number Load(const uint8_t* row, size_t index) {
  Number number;
  std::memcpy(&number, row + index * sizeof number, sizeof number);
  return number;
}

// Maps 0 to 1 onto 0 to 255, so 0.5 gives 128. Larger values are held at 255; negative ones and
// NaN fail the comparison and give 0.
uint8_t FromFraction(double value) {
  return value > 0 ? static_cast<uint8_t>(std::lround(std::min(value, 1.0) * 255)) : 0;
}

// A sign, five bits of exponent and ten of fraction. What is too small to show comes out inexact.
double FromHalfFloat(uint16_t half) {
  // The bias of 25 is the format's 15 plus 10 for the fraction, which is counted here as a whole
  // number. For 0x3C00 that is 1024 * 2^(15 - 25) = 1.
  constexpr int kLeadingOne = 1 << 10, kExponentBias = 25;
  const double size =
      std::ldexp(kLeadingOne + half % kLeadingOne, (half >> 10 & 31) - kExponentBias);
  return half >> 15 ? -size : size;
}

// Takes a sample out of a decoded row, where whole words are in the machine's byte order.
class SampleFormat {
 public:
  explicit SampleFormat(const TiffFile& file)
      : bits_(file.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE)),
        is_float_(file.Field<uint16_t>(TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_IEEEFP) {
    const bool known = bits_ == 16 || bits_ == 32 || (is_float_ ? bits_ == 64 : bits_ < 16);
    if (!known) throw KitFailure{KitError::kBadArgument, "the TIFF image's depth is not supported"};
  }

  bool is_byte() const { return bits_ == 8; }

  // Integers deeper than 8 bits keep their top eight, so 0x1234 gives 0x12.
  uint8_t At(const uint8_t* row, size_t index) const {
    if (bits_ == 8) return row[index];
    if (is_float_) return FromFraction(FloatAt(row, index));
    if (bits_ == 16) return Load<uint16_t>(row, index) >> 8;
    if (bits_ == 32) return Load<uint32_t>(row, index) >> 24;

    uint8_t value = 0;
    const size_t first = index * bits_;
    // Bits are taken from the highest down and may cross bytes: sample 1 at 12 bits starts at bit
    // 12, in the middle of byte 1, and its last four bits are dropped.
    for (size_t bit = first; bit < first + std::min<size_t>(bits_, 8); ++bit) {
      value = value << 1 | (row[bit / 8] >> (7 - bit % 8) & 1);
    }
    return value;
  }

 private:
  double FloatAt(const uint8_t* row, size_t index) const {
    if (bits_ == 16) return FromHalfFloat(Load<uint16_t>(row, index));
    return bits_ == 32 ? Load<float>(row, index) : Load<double>(row, index);
  }

  uint16_t bits_;
  bool is_float_;
};

// Calls `take(row, x, y, count)` for each row of each block of the plane, cut to the page.
template <typename Take>
void ForEachRow(const TiffFile& file, const TiffBlocks& blocks, uint16_t plane, Take take) {
  TIFF* tiff = file.get();
  const PixelBlock block(blocks.size);
  for (uint32_t top = 0; top < blocks.page_height; top += blocks.height) {
    const size_t rows = std::min(blocks.height, blocks.page_height - top);
    for (uint32_t left = 0; left < blocks.page_width; left += blocks.width) {
      const tmsize_t got =
          blocks.tiled
              ? TIFFReadTile(tiff, block.data(), left, top, 0, plane)
              : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, plane), block.data(), -1);
      // Also catches the -1 of a failed read. The last strip may be short, so only the rows that
      // lie on the page are demanded.
      if (got < static_cast<tmsize_t>(rows * blocks.row_size)) throw file.Failure();
      // With tiles 64 wide on a page of 100, the second tile gives 36 pixels.
      const size_t count = std::min(blocks.width, blocks.page_width - left);
      for (size_t y = 0; y < rows; ++y) {
        take(block.data() + y * blocks.row_size, left, top + y, count);
      }
    }
  }
}

}  // namespace

// Strips are treated as blocks as wide as the page. Their height is cut to the page because a file
// without the tag gets a default far beyond any page.
TiffBlocks::TiffBlocks(const TiffFile& file)
    : page_width(file.Field<uint32_t>(TIFFTAG_IMAGEWIDTH)),
      page_height(file.Field<uint32_t>(TIFFTAG_IMAGELENGTH)),
      tiled(TIFFIsTiled(file.get())),
      width(tiled ? file.Field<uint32_t>(TIFFTAG_TILEWIDTH) : page_width),
      height(tiled ? file.Field<uint32_t>(TIFFTAG_TILELENGTH)
                   : std::min(file.Field<uint32_t>(TIFFTAG_ROWSPERSTRIP), page_height)),
      size(tiled ? TIFFTileSize64(file.get()) : TIFFStripSize64(file.get())),
      row_size(tiled ? TIFFTileRowSize64(file.get()) : TIFFScanlineSize64(file.get())) {
  CheckImageSize(page_width, page_height);
  CheckImageSize(width, height);
  if (size == 0 || row_size == 0) throw file.Failure();
  // Tiles are decoded whole, however little of them lies on the page.
  const auto covered = [](uint64_t page, uint64_t block) {
    return (page + block - 1) / block * block;
  };
  // Counts whole tiles: a page 100 wide in tiles of 64 costs 128. This keeps a small page with
  // huge tiles from causing far more decoding than its size suggests.
  const uint64_t decoded = covered(page_width, width) * covered(page_height, height);
  if (size > kLargestTiffBlock || decoded > 2 * kKitMaxPixels) throw NoMemoryFailure();
}

// Gives the first `channels` samples of each pixel, interleaved, and skips further ones. In a
// planar file each plane holds one sample per pixel, so every pass fills one channel and steps
// over the others.
KitImage ReadTiffSamples(const TiffFile& file, size_t channels) {
  const TiffBlocks blocks(file);
  const SampleFormat format(file);
  const bool planar = file.Field<uint16_t>(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
  const size_t stored_per_pixel = planar ? 1 : file.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
  const size_t wanted_per_pixel = planar ? 1 : channels;

  KitImage image = KitImage::Allocate(blocks.page_width, blocks.page_height, 8 * channels);
  for (size_t plane = 0; plane < (planar ? channels : 1); ++plane) {
    ForEachRow(file, blocks, plane, [&](const uint8_t* row, size_t x, size_t y, size_t count) {
      uint8_t* to = image.row(y) + x * channels + plane;
      // Whole rows can be copied only when stored and wanted samples match exactly; planar files
      // with several channels take the loop below.
      if (format.is_byte() && stored_per_pixel == channels) {
        std::copy_n(row, count * channels, to);
        return;
      }
      for (size_t pixel = 0; pixel < count; ++pixel, to += channels) {
        for (size_t i = 0; i < wanted_per_pixel; ++i) {
          to[i] = format.At(row, pixel * stored_per_pixel + i);
        }
      }
    });
  }
  return image;
}

KitImage ReadTiffBits(const TiffFile& file) {
  const TiffBlocks blocks(file);
  // A tile that starts in the middle of a byte would need its bits shifted. Such a page comes back
  // at 8 bits with the values 0 and 1, which suit the same palette.
  if (blocks.width < blocks.page_width && blocks.width % 8 != 0) return ReadTiffSamples(file, 1);

  KitImage image = KitImage::Allocate(blocks.page_width, blocks.page_height, 1);
  ForEachRow(file, blocks, 0, [&](const uint8_t* row, size_t x, size_t y, size_t count) {
    // Ten pixels take two bytes. The division of x is exact, since blocks start at multiples of 8.
    std::copy_n(row, (count + 7) / 8, image.row(y) + x / 8);
  });
  return image;
}

}  // namespace ravelo
