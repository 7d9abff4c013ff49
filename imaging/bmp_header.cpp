#include "imaging/bmp_header.h"

#include <algorithm>

namespace ravelo {
namespace {

constexpr size_t kDataOffsetField = 10;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCompressionField = 30;
constexpr size_t kColorCountField = 46;
constexpr size_t kMasksField = 54;  // A plain header ends here, and the masks follow it.

// The sizes of the information header's versions.
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kShortOs2Header = 16;
constexpr uint32_t kPlainHeader = 40;
constexpr uint32_t kAlphaMaskHeader = 56;
constexpr uint32_t kOs2Header = 64;
constexpr uint32_t kVersion5Header = 124;

enum Compression : uint32_t { kUncompressed, kRle8, kRle4, kBitFields, kAlphaBitFields = 6 };

KitFailure Damaged() { return {KitError::kBadHeader, "the BMP header is damaged"}; }

KitInfo ReadInfo(const Fields& file, uint32_t version) {
  if (version == kCoreHeader) return {file.U16(18), file.U16(20), file.U16(24)};
  if (version < kShortOs2Header || version > kVersion5Header || file.I32(18) < 0) throw Damaged();
  KitInfo info{file.U32(18), static_cast<uint32_t>(std::abs(int64_t{file.I32(22)})), file.U16(28)};
  if (version >= kPlainHeader) {
    info.resolution = {ResolutionUnit::kMetre, WholeResolution(file.I32(38)),
                       WholeResolution(file.I32(42))};
  }
  return info;
}

void CheckDepth(uint32_t bits) {
  constexpr uint32_t kDepths[] = {1, 2, 4, 8, 16, 24, 32};
  if (std::ranges::count(kDepths, bits) == 0) {
    throw KitFailure{KitError::kBmpDepth, "the BMP image's depth is not supported"};
  }
}

uint32_t ReadCompression(const Fields& file, uint32_t version, uint32_t bits) {
  const uint32_t compression = version >= kPlainHeader ? file.U32(kCompressionField) : 0;
  // OS/2 gives the numbers of the bit fields other meanings.
  const bool masked =
      (compression == kBitFields || compression == kAlphaBitFields) && version != kOs2Header;
  if (compression == kUncompressed || (compression == kRle8 && bits == 8) ||
      (compression == kRle4 && bits == 4) || (masked && bits > 8)) {
    return compression;
  }
  throw KitFailure{KitError::kBmpCompression, "the BMP image's compression is not supported"};
}

std::array<uint32_t, 4> ReadMasks(const Fields& file, uint32_t version, uint32_t compression,
                                  uint32_t bits) {
  if (compression == kUncompressed) {
    if (bits == 16) return {0x7C00, 0x3E0, 0x1F, 0};
    return {0xFF0000, 0xFF00, 0xFF, 0};
  }
  const auto mask = [&](size_t i) { return file.U32(kMasksField + 4 * i); };
  if ((mask(0) | mask(1) | mask(2)) == 0) throw Damaged();
  const bool has_alpha = compression == kAlphaBitFields || version >= kAlphaMaskHeader;
  return {mask(0), mask(1), mask(2), has_alpha ? mask(3) : 0};
}

void ReadPalette(const Fields& file, uint32_t version, BmpHeader& header) {
  const size_t start = kFileHeaderSize + version;
  const size_t entry_size = version == kCoreHeader ? 3 : 4;
  const size_t stated = version >= kPlainHeader ? file.U32(kColorCountField) : 0;
  const size_t most = size_t{1} << header.info.bits;
  size_t count = stated == 0 ? most : std::min(stated, most);
  // Some writers forget the palette when they say where the pixels start.
  if (header.data_offset <= start) header.data_offset = start + count * entry_size;
  count = std::min<uint64_t>(count, (header.data_offset - start) / entry_size);
  for (size_t i = 0; i < count; ++i) {
    const size_t blue = start + i * entry_size;
    header.palette[i] = {file.U8(blue + 2), file.U8(blue + 1), file.U8(blue)};
  }
}

}  // namespace

BmpHeader ReadBmpHeader(const Fields& file) {
  const uint32_t version = file.U32(kFileHeaderSize);
  BmpHeader header{ReadInfo(file, version)};
  const uint32_t bits = header.info.bits;
  CheckImageSize(header.info.width, header.info.height);
  const uint32_t compression = ReadCompression(file, version, bits);
  CheckDepth(bits);

  header.top_down = version != kCoreHeader && file.I32(22) < 0;
  header.run_length_coded = compression == kRle8 || compression == kRle4;
  header.data_offset = file.U32(kDataOffsetField);
  if (bits <= 8) {
    ReadPalette(file, version, header);
  } else {
    header.masks = ReadMasks(file, version, compression, bits);
  }
  if (header.data_offset < kFileHeaderSize + version) throw Damaged();
  return header;
}

}  // namespace ravelo
