/*
 * Reads the size, depth and frame count of a picture from its headers alone. ReadPictureHeader
 * picks a reader by the first bytes, the reader walks its format through Bytes, and Sized gives
 * the final verdict on the dimensions. Every number comes from the file and may be absurd, so
 * reads are checked against the end and pixel counts saturate instead of wrapping.
 */
#include "companions/pellix/common/pictures.h"

#include <fmt/core.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <limits>

namespace ravelo::pellix {
namespace {

using namespace std::string_view_literals;

constexpr int64_t kEndless = std::numeric_limits<int64_t>::max();

// Counts of pixels stop growing at kEndless.
int64_t AsCount(uint64_t number) {
  return static_cast<int64_t>(std::min<uint64_t>(number, kEndless));
}
// The division comes before the product, which could wrap: for 2^40 times 2^40, a exceeds kEndless
// / b and the result is kEndless. Testing b first avoids dividing by 0.
int64_t Times(uint64_t a, uint64_t b) {
  return AsCount(b != 0 && a > kEndless / b ? kEndless : a * b);
}
// Neither number may be negative, or the subtraction itself could overflow.
int64_t Plus(int64_t a, int64_t b) { return a > kEndless - b ? kEndless : a + b; }

// Numbers at offsets; a read past the end gives nothing.
class Bytes {
 public:
  // Only a view is held, so the bytes must outlive this object.
  explicit Bytes(std::string_view bytes, bool big_endian = false)
      : bytes_(bytes), big_endian_(big_endian) {}

  // Adding at and size could wrap, so the size is held against what is left. Of 10 bytes, 4 at
  // offset 8 fail, since only 2 remain; the first test keeps that subtraction from wrapping.
  bool Has(uint64_t at, uint64_t size) const {
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }
  bool Matches(uint64_t at, std::string_view text) const {
    return Has(at, text.size()) && bytes_.substr(at, text.size()) == text;
  }
  // Builds the number from its most significant byte down, which in little-endian order is the
  // last: the bytes 34 12 give 0x1234.
  std::optional<uint64_t> Number(uint64_t at, int size) const {
    if (!Has(at, size)) return std::nullopt;
    uint64_t number = 0;
    for (int i = 0; i < size; ++i) {
      // A plain char may be signed, and 0xFF would then spread ones over the whole number.
      const uint64_t byte = static_cast<uint8_t>(bytes_[at + (big_endian_ ? i : size - 1 - i)]);
      number = number << 8 | byte;
    }
    return number;
  }
  uint64_t NumberOr(uint64_t at, int size, uint64_t fallback) const {
    return Number(at, size).value_or(fallback);
  }

 private:
  std::string_view bytes_;
  bool big_endian_;
};

// Readers end here, so a missing width or height, which they read as 0, yields no header. A reader
// that counted no pixels gets those of one picture, and a larger sum over frames is kept.
std::optional<PictureHeader> Sized(PictureHeader header) {
  if (header.width < 1 || header.height < 1) return std::nullopt;
  header.decoded_pixels = std::max(header.decoded_pixels, Times(header.width, header.height));
  return header;
}

// An animation's frames follow the header chunk, and each is as large as the picture at most.
std::optional<PictureHeader> ReadPng(const Bytes& file) {
  constexpr uint64_t kHeader = 8;
  if (!file.Matches(kHeader + 4, "IHDR")) return std::nullopt;
  const uint64_t colors = file.NumberOr(kHeader + 17, 1, 0);
  // Indexed by PNG's color type: 2 is RGB with 3 samples, 6 adds alpha for 4. Types 1 and 5 do not
  // exist and give 0.
  constexpr int kSamples[] = {1, 0, 3, 1, 2, 0, 4};
  PictureHeader header{IFF_PNG, static_cast<int64_t>(file.NumberOr(kHeader + 8, 4, 0)),
                       static_cast<int64_t>(file.NumberOr(kHeader + 12, 4, 0)),
                       static_cast<int>(file.NumberOr(kHeader + 16, 1, 0)),
                       colors < std::size(kSamples) ? kSamples[colors] : 0};
  // The animation chunk must stand before the image data, so the walk can stop there. Has also
  // guarantees the length that is dereferenced below.
  for (uint64_t at = kHeader; file.Has(at, 8) && !file.Matches(at + 4, "IDAT");) {
    if (file.Matches(at + 4, "acTL"))
      header.frames = std::max<int64_t>(1, file.NumberOr(at + 8, 4, 1));
    // Length, type and checksum take 12 bytes besides the data: the header chunk of 13 bytes leads
    // from 8 to 33. A step is never 0, so the loop ends.
    at += 12 + *file.Number(at, 4);
  }
  // 30 frames of 640 by 480 count as 9216000 pixels.
  header.decoded_pixels = Times(header.frames, Times(header.width, header.height));
  return Sized(header);
}

bool IsFrameMarker(uint64_t marker) {
  constexpr uint64_t kFirst = 0xC0, kLast = 0xCF, kTables = 0xC4, kArithmetic = 0xCC,
                     kJpegLs = 0xC8;
  // Three codes within the range do not start a frame; taking one for a frame header would read a
  // size from unrelated data.
  return marker >= kFirst && marker <= kLast && marker != kTables && marker != kArithmetic &&
         marker != kJpegLs;
}

// The segments up to the first frame header, which gives the size. A height of 0 would come
// later, from a segment that follows the first scan, and is no sound size here.
std::optional<PictureHeader> ReadJpeg(const Bytes& file) {
  constexpr uint64_t kStartOfScan = 0xDA, kEndOfImage = 0xD9;
  // The first two bytes are the start marker that the caller has matched.
  for (uint64_t at = 2; file.Has(at, 2);) {
    if (file.NumberOr(at, 1, 0) != 0xFF) {
      ++at;  // Stray bytes between segments, which decoders pass over.
      continue;
    }
    const uint64_t marker = file.NumberOr(at + 1, 1, 0);
    if (marker == 0xFF) {
      ++at;  // Fill.
      continue;
    }
    // These markers have no length field, so reading one would skip over real segments.
    const bool stands_alone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
    if (stands_alone) {
      at += 2;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) return std::nullopt;
    if (IsFrameMarker(marker)) {
      // After the marker and the length come precision at 4, height at 5, width at 7 and the
      // component count at 9, so height stands before width.
      return Sized({IFF_JFIF_JPEG, static_cast<int64_t>(file.NumberOr(at + 7, 2, 0)),
                    static_cast<int64_t>(file.NumberOr(at + 5, 2, 0)),
                    static_cast<int>(file.NumberOr(at + 4, 1, 0)),
                    static_cast<int>(file.NumberOr(at + 9, 1, 0))});
    }
    const std::optional<uint64_t> length = file.Number(at + 2, 2);
    // The length counts its own two bytes, so less than 2 cannot be right.
    if (!length || *length < 2) return std::nullopt;
    // The marker is not part of the length: a length of 16 moves 18 bytes on.
    at += 2 + *length;
  }
  return std::nullopt;
}

// Past a colour table, if the flags say that one follows.
uint64_t AfterColorTable(const Bytes& file, uint64_t flags_at, uint64_t table_at) {
  const uint64_t flags = file.NumberOr(flags_at, 1, 0);
  // The low three bits give the number of colors as a power of two, at 3 bytes each: 7 means 256
  // colors and 768 bytes.
  return table_at + (flags & 0x80 ? 3 * (uint64_t{2} << (flags & 7)) : 0);
}

// Past the sub-blocks of data that start there; none at the end of the bytes.
std::optional<uint64_t> AfterSubBlocks(const Bytes& file, uint64_t at) {
  // Each block begins with its size, and one of size 0 closes the chain, so the position grows at
  // every step.
  while (const std::optional<uint64_t> size = file.Number(at, 1)) {
    at += 1 + *size;
    if (*size == 0) return at;
  }
  return std::nullopt;
}

// Every frame is decoded, each at its own size, so the frames are walked, though not decoded.
std::optional<PictureHeader> ReadGif(const Bytes& file) {
  // The screen's offset counts from the start of the file, the other three from the start of a
  // frame's record.
  constexpr uint64_t kScreen = 6, kFrameSize = 5, kFrameFlags = 9, kFrameData = 10;
  PictureHeader header{IFF_GIF,
                       static_cast<int64_t>(file.NumberOr(kScreen, 2, 0)),
                       static_cast<int64_t>(file.NumberOr(kScreen + 2, 2, 0)),
                       8,
                       1,
                       0};
  // The flags stand at 10 and the global color table, if there is one, begins at 13.
  std::optional<uint64_t> at = AfterColorTable(file, kScreen + 4, kScreen + 7);
  while (at) {
    const uint64_t record = file.NumberOr(*at, 1, 0);
    if (record == '!') {
      // An extension's introducer and label take two bytes, and its sub-blocks follow.
      at = AfterSubBlocks(file, *at + 2);
    } else if (record == ',' && file.Has(*at, kFrameData)) {
      const int64_t width = file.NumberOr(*at + kFrameSize, 2, 0);
      const int64_t height = file.NumberOr(*at + kFrameSize + 2, 2, 0);
      ++header.frames;
      header.decoded_pixels = Plus(header.decoded_pixels, Times(width, height));
      // A screen without a size takes that of a frame, so that Sized does not refuse a picture
      // that has frames.
      if (header.width == 0 || header.height == 0) {
        header.width = width;
        header.height = height;
      }
      // The code size stands before the data.
      at = AfterSubBlocks(file, AfterColorTable(file, *at + kFrameFlags, *at + kFrameData) + 1);
    } else {
      break;  // The trailer, or bytes that end the picture for any decoder.
    }
  }
  // A screen size alone is not enough; without a frame there is nothing to decode.
  if (header.frames == 0) return std::nullopt;
  return Sized(header);
}

// The first directory, which is the picture that is shown.
std::optional<PictureHeader> ReadTiff(std::string_view bytes) {
  const Bytes file(bytes, bytes.starts_with("MM"));
  // 43 marks BigTIFF, whose offsets and counts take 8 bytes where classic TIFF has 4, and 2 for
  // the number of entries.
  const bool big = file.NumberOr(2, 2, 0) == 43;
  const int word = big ? 8 : 4, count_size = big ? 8 : 2;
  // Tag and type take 2 bytes each, then come count and value: 12 bytes in all, or 20 in BigTIFF.
  const uint64_t entry_size = 4 + 2 * word;
  const std::optional<uint64_t> directory = file.Number(big ? 8 : 4, word);
  const std::optional<uint64_t> count =
      directory ? file.Number(*directory, count_size) : std::nullopt;
  if (!count) return std::nullopt;

  constexpr uint16_t kWidth = 256, kHeight = 257, kBits = 258, kSamples = 277;
  constexpr uint64_t kShort = 3, kLong = 4, kLong8 = 16;
  // One bit and one sample are what TIFF assumes when those tags are absent.
  PictureHeader header{IFF_TIFF, 0, 0, 1, 1};
  const uint64_t first = *directory + count_size;
  // The count is only a claim, so the end of the bytes stops the loop too.
  for (uint64_t i = 0; i < *count && file.Has(first + i * entry_size, entry_size); ++i) {
    const uint64_t at = first + i * entry_size;
    const uint64_t type = file.NumberOr(at + 2, 2, 0);
    const int size = type == kShort ? 2 : type == kLong ? 4 : type == kLong8 ? 8 : 0;
    if (size == 0) continue;
    // The first value stands in the entry when all of them fit there, else where it points.
    const uint64_t values = at + 4 + word;
    // Three 2-byte depths of an RGB picture need 6 bytes: they do not fit the 4 of a classic
    // entry, which then holds their offset, but do fit the 8 of BigTIFF.
    const bool inline_values = Times(file.NumberOr(at + 4, word, 0), size) <= word;
    const std::optional<uint64_t> place = inline_values ? values : file.Number(values, word);
    const int64_t value = place ? AsCount(file.NumberOr(*place, size, 0)) : 0;
    switch (file.NumberOr(at, 2, 0)) {
      case kWidth:
        header.width = value;
        break;
      case kHeight:
        header.height = value;
        break;
      case kBits:
        header.bits_per_sample = static_cast<int>(value);
        break;
      case kSamples:
        header.samples_per_pixel = static_cast<int>(value);
        break;
      default:
        break;
    }
  }
  return Sized(header);
}

std::optional<PictureHeader> ReadBmp(const Bytes& file) {
  constexpr uint64_t kInfo = 14, kCoreInfoSize = 12;
  const uint64_t info_size = file.NumberOr(kInfo, 4, 0);
  // The 12-byte header has unsigned 16-bit sizes at 18 and 20, the longer ones signed 32-bit sizes
  // at 18 and 22.
  const bool core = info_size == kCoreInfoSize;
  const auto signed_at = [&](uint64_t at) {
    // The 32-bit step brings out the sign, so 0xFFFFFF9C is -100; in 64 bits, even the lowest
    // value can be negated.
    return static_cast<int64_t>(static_cast<int32_t>(file.NumberOr(at, 4, 0)));
  };
  const int64_t width = core ? file.NumberOr(18, 2, 0) : signed_at(18);
  const int64_t height = core ? file.NumberOr(20, 2, 0) : signed_at(22);
  const int bits = static_cast<int>(file.NumberOr(core ? 24 : 28, 2, 0));
  // Rows that run from the top are told by a negative height.
  return Sized({IFF_BMP, width, height < 0 ? -height : height, bits >= 24 ? 8 : bits,
                bits >= 24 ? bits / 8 : 1});
}

std::optional<PictureHeader> ReadWebp(const Bytes& file) {
  constexpr uint64_t kChunk = 12, kData = 20;
  PictureHeader header{IFF_WEBP, 0, 0, 8, 3, 0};
  if (file.Matches(kChunk, "VP8 ")) {
    if (!file.Matches(kData + 3, "\x9D\x01\x2A")) return std::nullopt;
    // Only the low 14 bits are the size; the top two hold a scale.
    header.width = file.NumberOr(kData + 6, 2, 0) & 0x3FFF;
    header.height = file.NumberOr(kData + 8, 2, 0) & 0x3FFF;
  } else if (file.Matches(kChunk, "VP8L")) {
    if (file.NumberOr(kData, 1, 0) != 0x2F) return std::nullopt;
    // Width and height are packed as 14 bits each, less one, and bit 28 tells of alpha.
    const uint64_t size = file.NumberOr(kData + 1, 4, 0);
    header.width = (size & 0x3FFF) + 1;
    header.height = (size >> 14 & 0x3FFF) + 1;
    header.samples_per_pixel = size >> 28 & 1 ? 4 : 3;
  } else if (file.Matches(kChunk, "VP8X")) {
    // Sizes are stored less one in 3 bytes: 639 means 640.
    header.width = file.NumberOr(kData + 4, 3, 0) + 1;
    header.height = file.NumberOr(kData + 7, 3, 0) + 1;
    constexpr uint64_t kAlpha = 0x10;
    if (file.NumberOr(kData, 1, 0) & kAlpha) header.samples_per_pixel = 4;
    // The frames of an animation each have a size of their own.
    for (uint64_t at = kChunk; file.Has(at, 8);) {
      if (file.Matches(at, "ANMF")) {
        // The chunk's head takes 8 bytes and the frame's position 6, so its width begins at 14.
        const int64_t width = file.NumberOr(at + 14, 3, 0) + 1;
        const int64_t height = file.NumberOr(at + 17, 3, 0) + 1;
        ++header.frames;
        header.decoded_pixels = Plus(header.decoded_pixels, Times(width, height));
      }
      const uint64_t size = *file.Number(at + 4, 4);
      // Chunks are padded to an even length: one of 5 bytes moves 14 on.
      at += 8 + size + size % 2;
    }
  } else {
    return std::nullopt;
  }
  // A still picture has no frame chunks and counts as one frame.
  header.frames = std::max<int64_t>(header.frames, 1);
  return Sized(header);
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
  const Bytes file(bytes, /*big_endian=*/true);
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return ReadPng(file);
  if (bytes.starts_with("\xFF\xD8")) return ReadJpeg(file);
  if (bytes.starts_with("GIF")) return ReadGif(Bytes(bytes));
  // The sv suffix keeps the zero bytes; as plain literals these would end at the first zero, and
  // any file that begins with MM would pass.
  if (bytes.starts_with("II*\0"sv) || bytes.starts_with("MM\0*"sv) ||
      bytes.starts_with("II+\0"sv) || bytes.starts_with("MM\0+"sv)) {
    return ReadTiff(bytes);
  }
  if (bytes.starts_with("BM")) return ReadBmp(Bytes(bytes));
  // Other formats use the RIFF container too, so the type at offset 8 decides.
  if (bytes.starts_with("RIFF") && Bytes(bytes).Matches(8, "WEBP")) return ReadWebp(Bytes(bytes));
  return std::nullopt;
}

std::string DescribeSize(const PictureHeader& header) {
  const std::string frames = header.frames > 1 ? fmt::format("{} frames of ", header.frames) : "";
  return fmt::format("{}{} by {} pixels", frames, header.width, header.height);
}

}  // namespace ravelo::pellix
