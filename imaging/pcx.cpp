// By hand, because ImageMagick 6 reads black-and-white files as negatives.
#include "imaging/pcx.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "imaging/depth.h"
#include "imaging/fields.h"

namespace ravelo {
namespace {

constexpr size_t kHeaderSize = 128;

struct Header {
  // Both corners belong to the picture, hence the 1 added: columns 0 to 639 make a width of 640.
  // Corners in the wrong order give 0 instead of a negative number, and Allocate refuses that.
  explicit Header(const Fields& file)
      : version(file.U8(1)),
        encoding(file.U8(2)),
        sample_bits(file.U8(3)),
        width(std::max(file.U16(8) - file.U16(4) + 1, 0)),
        height(std::max(file.U16(10) - file.U16(6) + 1, 0)),
        planes(file.U8(65)),
        plane_size(file.U16(66)) {}

  uint32_t bits() const { return sample_bits * planes; }

  uint8_t version, encoding, sample_bits;
  uint32_t width, height;
  uint8_t planes;
  size_t plane_size;  // The bytes of one row of one plane.
};

Header ReadHeader(const Fields& file) {
  const Header header(file);
  const uint32_t bits = header.bits();
  // Up to 4 bits may be split in several ways, such as four planes of 1 bit or one plane of 4.
  // Samples of 8 bits come in one, three or four planes.
  const bool known = (bits >= 1 && bits <= 4) ||
                     (header.sample_bits == 8 && (bits == 8 || bits == 24 || bits == 32));
  // MergePlane relies on this to stay inside a plane's row: 100 pixels of 1 bit need at least 13
  // bytes.
  if (!known || header.plane_size * 8 < header.width * header.sample_bits) {
    throw KitFailure{KitError::kBadHeader, "the PCX header is damaged"};
  }
  return header;
}

Palette PaletteOf(std::string_view components) {
  Palette palette{};
  for (size_t i = 0; i < components.size() / 3; ++i) {
    const auto at = [&](size_t component) {
      return static_cast<uint8_t>(components[3 * i + component]);
    };
    palette[i] = {at(0), at(1), at(2)};
  }
  return palette;
}

// The sixteen colours of the display that files without a palette were made for.
Palette DisplayPalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i) {
    const auto level = [i](int bit) {
      // A set bit adds 170 and the upper eight colours add 85 to each component, so 1 is (0, 0,
      // 170) and 9 is (85, 85, 255).
      return static_cast<uint8_t>((i >> bit & 1) * 170 + i / 8 * 85);
    };
    palette[i] = {level(2), level(1), level(0)};
  }
  return palette;
}

// Up to 16 colours are in the header, and 256 follow the pixels.
Palette ReadPalette(const Header& header, const Fields& file, size_t end_of_pixels) {
  constexpr uint8_t kVersionWithoutPalette = 3;
  constexpr uint8_t kPaletteMark = 12;
  constexpr size_t kPaletteSize = 3 * 256;
  if (header.bits() == 8) {
    const size_t rest = file.size() - end_of_pixels;
    // The mark and its colours take 769 bytes. If the mark is there with fewer bytes, the file
    // ends inside its palette.
    if (rest > 0 && rest <= kPaletteSize && file.U8(end_of_pixels) == kPaletteMark) {
      throw CutOffFailure();
    }
    // Counting from the end allows for filler between pixels and palette. In a file shorter than
    // the palette this wraps round, but the test of the rest then fails before the value is used.
    const size_t start = file.size() - kPaletteSize;
    const bool has_palette = rest > kPaletteSize && file.U8(start - 1) == kPaletteMark;
    return has_palette ? PaletteOf(file.Bytes(start, kPaletteSize)) : GrayRamp();
  }
  const Palette palette = PaletteOf(file.Bytes(16, 3 * 16));
  const bool has_palette = header.version != kVersionWithoutPalette;
  if (header.bits() > 1) return has_palette ? palette : DisplayPalette();
  // Two equal colours would show a blank picture, so black and white take their place.
  return has_palette && palette[0] != palette[1] ? palette : GrayRamp(2);
}

// Hands out the bytes of the rows. A run may go on into the next row.
class ByteStream {
 public:
  ByteStream(const Fields& file, bool run_length_coded) : file_(file), coded_(run_length_coded) {}

  size_t position() const { return position_; }

  // In coded data a byte from 0xC0 up is a run length: C5 07 gives 07 five times. A value that
  // high must itself be written as a run, so C1 C8 gives one C8.
  uint8_t Next() {
    constexpr uint8_t kRunMark = 0xC0;
    // A loop, because a run of length 0 takes two bytes and yields nothing.
    while (left_ == 0) {
      left_ = 1;
      value_ = file_.U8(position_++);
      if (coded_ && value_ >= kRunMark) {
        left_ = value_ - kRunMark;
        value_ = file_.U8(position_++);
      }
    }
    --left_;
    return value_;
  }

 private:
  Fields file_;
  bool coded_;
  size_t position_ = kHeaderSize;
  size_t left_ = 0;
  uint8_t value_ = 0;
};

// A plane holds a colour component, or some bits of the palette index.
void MergePlane(const Header& header, size_t plane, const uint8_t* samples, uint8_t* row) {
  const size_t bits = header.sample_bits;
  for (size_t x = 0; x < header.width; ++x) {
    if (bits == 8) {
      // Components are interleaved: with three planes, plane 1 of pixel 2 goes to byte 7.
      row[x * header.planes + plane] = samples[x];
    } else {
      // The first plane gives the lowest bits: 1, 0, 1, 1 from four planes make index 13. The OR
      // needs the zeroed rows that Allocate gives.
      row[x] |= PackedSample(samples, x, bits) << plane * bits;
    }
  }
}

KitImage Decode(const Fields& file) {
  const Header header = ReadHeader(file);
  // Indices of fewer than 8 bits are widened to a byte each.
  KitImage image = KitImage::Allocate(header.width, header.height, std::max(header.bits(), 8u));
  ByteStream stream(file, header.encoding == 1);
  std::vector<uint8_t> samples(header.plane_size);
  for (size_t y = 0; y < image.height; ++y) {
    for (size_t plane = 0; plane < header.planes; ++plane) {
      // Reads the whole plane row, filler included, or the next plane would start at the wrong
      // byte.
      std::ranges::generate(samples, [&] { return stream.Next(); });
      MergePlane(header, plane, samples.data(), image.row(y));
    }
  }
  // Must follow the last row, since the stream's position is then the end of the pixels.
  if (image.bits == 8) image.palette = ReadPalette(header, file, stream.position());
  return image;
}

}  // namespace

bool LooksLikePcx(std::string_view head) {
  constexpr char kMark = 10;
  constexpr uint8_t kLastVersion = 5;
  // The header is read only once the head is known to hold all of it.
  if (head.size() < kHeaderSize || head[0] != kMark) return false;
  const Header header(Fields(head, ByteOrder::kLittle));
  return header.version <= kLastVersion && header.encoding <= 1 &&
         std::has_single_bit(header.sample_bits) && header.sample_bits <= 8;
}

std::optional<KitInfo> KitPcxInfo(const KitSource& source) {
  return CatchKitFailure([&] {
    const Header header = ReadHeader(Fields(source.Bytes(), ByteOrder::kLittle));
    // Gives the stored depth, so a file of 4 bits reports 4 although Decode makes 8 of it.
    return KitInfo{header.width, header.height, header.bits()};
  });
}

std::optional<KitImage> KitReadPcx(const KitSource& source, uint32_t bits) {
  return CatchKitFailure(
      [&] { return ToDepth(Decode(Fields(source.Bytes(), ByteOrder::kLittle)), bits); });
}

}  // namespace ravelo
