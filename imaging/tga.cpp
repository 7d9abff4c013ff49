// By hand, because ImageMagick 6 misreads gray with alpha and takes spare bits for alpha.
#include "imaging/tga.h"

#include "imaging/depth.h"
#include "imaging/fields.h"

namespace ravelo {
namespace {

constexpr size_t kHeaderSize = 18;

enum Kind { kMapped = 1, kTrueColor = 2, kGray = 3 };

// The fixed fields at the front of the file, taken as they stand; IsSound judges them afterwards.
// Bit 3 of the type byte marks run-length coding and is split off, so type 10 becomes kind 2 with
// run_length_coded set. Without a colour map, map_count is forced to 0, which keeps data_offset
// from skipping bytes for a map that is not there.
struct Header {
  explicit Header(const Fields& file)
      : id_size(file.U8(0)),
        map_kind(file.U8(1)),
        kind(file.U8(2) & ~8),
        run_length_coded(file.U8(2) & 8),
        map_first(file.U16(3)),
        map_count(map_kind ? file.U16(5) : 0),
        map_bits(file.U8(7)),
        width(file.U16(12)),
        height(file.U16(14)),
        bits(file.U8(16)),
        alpha_bits(file.U8(17) & 0x0F),
        right_to_left(file.U8(17) & 0x10),
        top_down(file.U8(17) & 0x20) {}

  // Rounds up to whole bytes, so a pixel of 15 bits takes two. Below 8 bits the result cannot be
  // used to find a pixel, and PackedPixel works out its rows from the bits instead.
  size_t pixel_size() const { return (bits + 7) / 8; }
  size_t entry_size() const { return (map_bits + 7) / 8; }
  size_t map_offset() const { return kHeaderSize + id_size; }
  size_t data_offset() const { return map_offset() + map_count * entry_size(); }

  uint8_t id_size, map_kind, kind;
  bool run_length_coded;
  uint16_t map_first, map_count;
  uint8_t map_bits;
  uint16_t width, height;
  uint8_t bits, alpha_bits;
  bool right_to_left, top_down;
};

bool IsColorDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Accepts only the combinations that Decode has a path for. Pixels of 1 or 4 bits must not be
// run-length coded, because PixelStream steps in whole bytes. Gray may have 16 bits, which are a
// gray byte followed by one for alpha.
bool IsSound(const Header& header) {
  if (header.map_kind > 1 || header.width == 0 || header.height == 0) return false;
  const bool packed = (header.bits == 1 || header.bits == 4) && !header.run_length_coded;
  const bool indexed = packed || header.bits == 8;
  if (header.kind == kMapped) {
    return indexed && header.map_count > 0 && IsColorDepth(header.map_bits);
  }
  if (header.kind == kGray) return indexed || header.bits == 16;
  return header.kind == kTrueColor && IsColorDepth(header.bits);
}

Header ReadHeader(const Fields& file) {
  const Header header(file);
  if (!IsSound(header)) throw KitFailure{KitError::kBadHeader, "the TGA header is damaged"};
  return header;
}

// A version 2 file can say in its extension area that the alpha bits mean nothing.
bool DeclaresAlpha(const Header& header, std::string_view bytes) {
  constexpr std::string_view kVersion2("TRUEVISION-XFILE.\0", 18);
  constexpr size_t kFooterSize = 26;
  constexpr size_t kAlphaKindOffset = 494;
  constexpr uint8_t kFirstRealAlphaKind = 3;
  // Only a full byte of alpha counts. Where there is no version 2 footer, or no extension area
  // that reaches the alpha field, the header's word stands.
  if (header.alpha_bits != 8) return false;
  if (bytes.size() < kFooterSize || !bytes.ends_with(kVersion2)) return true;
  const Fields file(bytes, ByteOrder::kLittle);
  const uint64_t extension = file.U32(file.size() - kFooterSize);
  return extension == 0 || extension + kAlphaKindOffset >= file.size() ||
         file.U8(extension + kAlphaKindOffset) >= kFirstRealAlphaKind;
}

PaletteColor ColorOf(std::string_view stored) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(stored[i]); };
  if (stored.size() > 2) return {at(2), at(1), at(0)};
  // Stretches five bits over the whole byte, so that 31 gives 255 and 16 gives 131. The top bit of
  // the word is ignored.
  const auto five_bits = [word = at(0) | at(1) << 8](int shift) {
    return static_cast<uint8_t>((word >> shift & 31) * 255 / 31);
  };
  return {five_bits(10), five_bits(5), five_bits(0)};
}

Palette ReadPalette(const Header& header, const Fields& file, bool has_alpha) {
  if (header.kind != kMapped) return GrayRamp(header.bits < 8 ? 1 << header.bits : 256);
  Palette palette{};
  // The stored map fills the palette from map_first on. Entries that would fall past the palette's
  // end are dropped, but data_offset still counts them, so the pixels are found.
  for (size_t i = 0; i < header.map_count && header.map_first + i < palette.size(); ++i) {
    const size_t offset = header.map_offset() + i * header.entry_size();
    const std::string_view entry = file.Bytes(offset, header.entry_size());
    palette[header.map_first + i] = OnWhite(ColorOf(entry), has_alpha ? entry.back() : 255);
  }
  return palette;
}

// Hands out the stored pixels one by one. A packet may run on into the next row.
class PixelStream {
 public:
  PixelStream(const Header& header, const Fields& file)
      : file_(file),
        size_(header.pixel_size()),
        position_(header.data_offset()),
        left_in_packet_(header.run_length_coded ? 0 : SIZE_MAX) {}

  std::string_view Next() {
    // The low seven bits of a packet's first byte hold its length less one: 0x82 is one stored
    // pixel used three times, 0x02 is three stored pixels. Without run-length coding the count
    // starts at SIZE_MAX, so no such byte is looked for.
    if (left_in_packet_ == 0) {
      const uint8_t packet = file_.U8(position_++);
      repeats_ = packet & 0x80;
      left_in_packet_ = (packet & 0x7F) + 1;
    }
    const std::string_view pixel = file_.Bytes(position_, size_);
    // A repeated pixel is stepped over only when its packet is used up, other pixels at once.
    if (--left_in_packet_ == 0 || !repeats_) position_ += size_;
    return pixel;
  }

 private:
  Fields file_;
  size_t size_;
  size_t position_;
  size_t left_in_packet_;
  bool repeats_ = false;
};

void Store(const Header& header, std::string_view stored, uint32_t bits, uint8_t* pixel) {
  const uint8_t first = stored[0];
  if (bits == 8) {
    *pixel = first;
    return;
  }
  const auto color = header.kind == kGray ? PaletteColor{first, first, first} : ColorOf(stored);
  pixel[0] = color.red;
  pixel[1] = color.green;
  pixel[2] = color.blue;
  // Alpha is the last stored byte in both cases: index 1 in gray with alpha, index 3 in colour of
  // 32 bits.
  if (bits == 32) pixel[3] = stored.back();
}

// Pixels of less than a byte, in rows that are filled up to whole bytes.
uint8_t PackedPixel(const Header& header, const Fields& file, size_t x, size_t y) {
  // Ten pixels of 4 bits take 5 bytes, and nine pixels of 1 bit take 2.
  const size_t row_size = (size_t{header.width} * header.bits + 7) / 8;
  const std::string_view row = file.Bytes(header.data_offset() + y * row_size, row_size);
  return PackedSample(reinterpret_cast<const uint8_t*>(row.data()), x, header.bits);
}

KitImage Decode(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kLittle);
  const Header header = ReadHeader(file);
  // A mapped image has its alpha in the map entries, so their depth is the one to test. The image
  // itself still gets 8 bits, since ReadPalette has already worked that alpha into the colours.
  const uint32_t color_bits = header.kind == kMapped ? header.map_bits : header.bits;
  const bool has_alpha =
      color_bits == (header.kind == kGray ? 16 : 32) && DeclaresAlpha(header, bytes);
  const uint32_t bits = header.bits <= 8 ? 8 : has_alpha ? 32 : 24;

  KitImage image = KitImage::Allocate(header.width, header.height, bits);
  image.palette = ReadPalette(header, file, has_alpha);
  PixelStream stream(header, file);
  // Here x and y count in stored order, which PixelStream depends on; only the target moves. Rows
  // run from the bottom up unless top_down is set, and in a right-to-left image 3 pixels wide, x 0
  // lands in column 2.
  for (size_t y = 0; y < image.height; ++y) {
    uint8_t* row = image.row(header.top_down ? y : image.height - 1 - y);
    for (size_t x = 0; x < image.width; ++x) {
      const size_t column = header.right_to_left ? image.width - 1 - x : x;
      if (header.bits < 8) {
        row[column] = PackedPixel(header, file, x, y);
      } else {
        Store(header, stream.Next(), bits, row + column * (bits / 8));
      }
    }
  }
  return image;
}

}  // namespace

// The format has no signature at its start, so the header's plausibility has to do. The size is
// checked first so that the header's fields lie within the bytes given.
bool LooksLikeTga(std::string_view head) {
  return head.size() > kHeaderSize && IsSound(Header(Fields(head, ByteOrder::kLittle)));
}

// Stops at the header and does not look at the pixels. The depth is the stored one, not the one
// Decode picks: gray with alpha is reported as 16.
std::optional<KitInfo> KitTgaInfo(const KitSource& source) {
  return CatchKitFailure([&] {
    const Header header = ReadHeader(Fields(source.Bytes(), ByteOrder::kLittle));
    return KitInfo{header.width, header.height, header.bits};
  });
}

std::optional<KitImage> KitReadTga(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
