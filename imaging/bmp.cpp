// By hand, because ImageMagick 6 misreads the rarer headers and masks, and its policy on Debian
// refuses a side of more than 16,000 pixels.
#include "imaging/bmp.h"

#include <algorithm>

#include "imaging/bmp_header.h"
#include "imaging/depth.h"

namespace ravelo {
namespace {

// The row that the file stores in the given place.
uint8_t* StoredRow(const BmpHeader& header, const KitImage& image, size_t place) {
  return image.row(header.top_down ? place : image.height - 1 - place);
}

// Calls `take(stored bytes, row of the image)` for each row of a file that is not compressed.
template <typename Take>
void ForEachRow(const BmpHeader& header, const Fields& file, const KitImage& image, Take take) {
  const uint64_t row_bits = uint64_t{image.width} * header.info.bits;
  const uint64_t stride = (row_bits + 31) / 32 * 4;
  for (size_t y = 0; y < image.height; ++y) {
    const std::string_view row = file.Bytes(header.data_offset + y * stride, (row_bits + 7) / 8);
    take(reinterpret_cast<const uint8_t*>(row.data()), StoredRow(header, image, y));
  }
}

// Pixels that the codes step over keep the first colour; those beside the image are dropped.
void DecodeRuns(const BmpHeader& header, const Fields& file, const KitImage& image) {
  constexpr uint8_t kEndOfRow = 0, kEndOfImage = 1, kMove = 2;
  const size_t bits = header.info.bits;
  uint64_t at = header.data_offset, x = 0, y = 0;
  const auto put = [&](size_t count, const auto& index_of) {
    uint8_t* row = StoredRow(header, image, y);
    for (size_t i = 0; i < count && x < image.width; ++i) row[x++] = index_of(i);
  };
  while (y + 1 < image.height || (y < image.height && x < image.width)) {
    const uint8_t count = file.U8(at++);
    const uint8_t code = file.U8(at++);
    if (count > 0) {
      put(count, [&](size_t i) { return PackedSample(&code, i % (8 / bits), bits); });
    } else if (code == kEndOfImage) {
      return;
    } else if (code == kEndOfRow) {
      x = 0;
      ++y;
    } else if (code == kMove) {
      x += file.U8(at++);
      y += file.U8(at++);
    } else {
      const std::string_view plain = file.Bytes(at, (code * bits + 7) / 8);
      const auto* indices = reinterpret_cast<const uint8_t*>(plain.data());
      put(code, [&](size_t i) { return PackedSample(indices, i, bits); });
      at += plain.size() + plain.size() % 2;
    }
  }
}

KitImage DecodeIndices(const BmpHeader& header, const Fields& file) {
  const KitInfo& info = header.info;
  KitImage image = KitImage::Allocate(info.width, info.height, info.bits == 1 ? 1 : 8);
  image.palette = header.palette;
  if (header.run_length_coded) {
    DecodeRuns(header, file, image);
    return image;
  }
  ForEachRow(header, file, image, [&](const uint8_t* from, uint8_t* to) {
    if (info.bits == image.bits) {
      std::copy_n(from, image.row_size(), to);
      return;
    }
    for (size_t x = 0; x < info.width; ++x) to[x] = PackedSample(from, x, info.bits);
  });
  return image;
}

// The bits under a mask, stretched or shrunk to a byte.
class Channel {
 public:
  explicit Channel(uint32_t mask)
      : mask_(mask), scale_(mask ? (uint64_t{255} << kFractionBits) / mask : 0) {}

  uint8_t Of(uint32_t pixel) const {
    return ((pixel & mask_) * scale_ + (uint64_t{1} << (kFractionBits - 1))) >> kFractionBits;
  }

 private:
  static constexpr int kFractionBits = 48;

  uint32_t mask_;
  uint64_t scale_;
};

KitImage DecodeColors(const BmpHeader& header, const Fields& file, bool with_alpha) {
  const KitInfo& info = header.info;
  const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
  const Channel alpha(header.masks[3]);
  KitImage image = KitImage::Allocate(info.width, info.height, with_alpha ? 32 : 24);
  ForEachRow(header, file, image, [=](const uint8_t* from, uint8_t* to) {
    for (size_t x = 0; x < info.width; ++x) {
      uint32_t pixel = 0;
      for (uint32_t shift = 0; shift < info.bits; shift += 8) pixel |= uint32_t{*from++} << shift;
      *to++ = red.Of(pixel);
      *to++ = green.Of(pixel);
      *to++ = blue.Of(pixel);
      if (with_alpha) *to++ = alpha.Of(pixel);
    }
  });
  return image;
}

bool IsInvisible(const KitImage& image) {
  for (size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) {
    if (image.pixels.data()[alpha] != 0) return false;
  }
  return true;
}

KitImage Decode(const Fields& file) {
  const BmpHeader header = ReadBmpHeader(file);
  if (header.info.bits <= 8) return DecodeIndices(header, file);
  // Writers also declare an alpha that they never fill in, and viewers show such a file opaque.
  if (header.masks[3] != 0) {
    KitImage image = DecodeColors(header, file, /*with_alpha=*/true);
    if (!IsInvisible(image)) return image;
  }
  return DecodeColors(header, file, /*with_alpha=*/false);
}

}  // namespace

std::optional<KitInfo> KitBmpInfo(const KitSource& source) {
  return CatchKitFailure(
      [&] { return ReadBmpHeader(Fields(source.Bytes(), ByteOrder::kLittle)).info; });
}

std::optional<KitImage> KitReadBmp(const KitSource& source, uint32_t bits) {
  return CatchKitFailure(
      [&] { return ToDepth(Decode(Fields(source.Bytes(), ByteOrder::kLittle)), bits); });
}

}  // namespace ravelo
