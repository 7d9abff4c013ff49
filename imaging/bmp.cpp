#include "imaging/bmp.h"

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kFileSizeField = 2;
constexpr size_t kDataOffsetField = 10;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kDataSizeField = 34;

// The sizes of the information header's versions.
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kShortOs2Header = 16;
constexpr uint32_t kPlainHeader = 40;
constexpr uint32_t kColorMaskHeader = 52;
constexpr uint32_t kAlphaMaskHeader = 56;
constexpr uint32_t kOs2Header = 64;
constexpr uint32_t kVersion4Header = 108;
constexpr uint32_t kVersion5Header = 124;

enum Compression { kUncompressed, kRle8, kRle4, kBitFields };

struct Header {
  uint32_t size = 0;
  KitInfo info;
  bool run_length_coded = false;
  bool has_alpha = false;
};

Header ReadHeader(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kLittle);
  Header header{file.U32(kFileHeaderSize)};
  if (header.size == kCoreHeader) {
    header.info = {file.U16(18), file.U16(20), file.U16(24)};
    return header;
  }
  if (header.size < kShortOs2Header || header.size > kVersion5Header || file.I32(18) < 0) {
    throw KitFailure{KitError::kBadHeader, "the BMP header is damaged"};
  }
  // A negative height says that the rows run from the top.
  const auto height = static_cast<uint32_t>(std::abs(int64_t{file.I32(22)}));
  header.info = {file.U32(18), height, file.U16(28)};
  if (header.size < kPlainHeader) return header;

  const uint32_t compression = file.U32(30);
  if (compression > (header.size == kOs2Header ? kRle4 : kBitFields)) {
    throw KitFailure{KitError::kBmpCompression, "the BMP image's compression is not supported"};
  }
  header.info.resolution = {ResolutionUnit::kMetre, WholeResolution(file.I32(38)),
                            WholeResolution(file.I32(42))};
  header.run_length_coded = compression == kRle8 || compression == kRle4;
  header.has_alpha =
      compression == kBitFields && header.size >= kAlphaMaskHeader && file.U32(66) != 0;
  return header;
}

void CheckDepth(uint32_t bits) {
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw KitFailure{KitError::kBmpDepth, "the BMP image's depth is not supported"};
  }
}

// ImageMagick misreads the rarer headers. Each is the start of a common one, or begins with one.
uint32_t CommonHeaderSize(uint32_t size) {
  if (size == kCoreHeader || size == kVersion5Header) return size;
  const bool has_masks =
      size == kColorMaskHeader || size == kAlphaMaskHeader || size >= kVersion4Header;
  return has_masks ? kVersion4Header : kPlainHeader;
}

void PutNumber(std::string& bytes, size_t offset, uint32_t number) {
  for (size_t i = 0; i < sizeof number; ++i) bytes[offset + i] = static_cast<char>(number >> 8 * i);
}

// With a common header, and with the two sizes put right that viewers ignore and writers get wrong.
std::string Normalize(std::string_view bytes, const Header& header) {
  const Fields file(bytes, ByteOrder::kLittle);
  const uint32_t size = CommonHeaderSize(header.size);
  std::string result(file.Bytes(0, kFileHeaderSize + header.size));
  result.resize(kFileHeaderSize + size);
  result += bytes.substr(kFileHeaderSize + header.size);
  PutNumber(result, kFileSizeField, result.size());
  PutNumber(result, kDataOffsetField, file.U32(kDataOffsetField) + size - header.size);
  PutNumber(result, kFileHeaderSize, size);
  if (size != kCoreHeader && !header.run_length_coded) PutNumber(result, kDataSizeField, 0);
  return result;
}

KitImage Decode(std::string_view bytes) {
  const Header header = ReadHeader(bytes);
  const KitInfo& info = header.info;
  CheckImageSize(info.width, info.height);
  CheckDepth(info.bits);

  const Fields file(bytes, ByteOrder::kLittle);
  const uint64_t data_size = header.run_length_coded
                                 ? file.U32(kDataSizeField)
                                 : (uint64_t{info.width} * info.bits + 31) / 32 * 4 * info.height;
  if (file.U32(kDataOffsetField) + data_size > file.size()) throw CutOffFailure();

  const uint32_t bits = info.bits <= 8 ? 8 : header.has_alpha ? 32 : 24;
  return DecodeWithMagick({Normalize(bytes, header), "BMP", bits});
}

}  // namespace

std::optional<KitInfo> KitBmpInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()).info; });
}

std::optional<KitImage> KitReadBmp(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
