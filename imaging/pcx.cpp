#include "imaging/pcx.h"

#include <algorithm>
#include <bit>

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kBitsField = 3;
constexpr size_t kPlanesField = 65;

KitInfo ReadHeader(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kLittle);
  const auto extent = [&](size_t first, size_t last) {
    return static_cast<uint32_t>(std::max(file.U16(last) - file.U16(first) + 1, 0));
  };
  return {extent(4, 8), extent(6, 10), uint32_t{file.U8(kBitsField)} * file.U8(kPlanesField)};
}

}  // namespace

bool LooksLikePcx(std::string_view head) {
  constexpr uint8_t kMaker = 10;
  constexpr uint8_t kLastVersion = 5;
  if (head.size() < kHeaderSize) return false;
  const Fields file(head, ByteOrder::kLittle);
  return file.U8(0) == kMaker && file.U8(1) <= kLastVersion && file.U8(2) <= 1 &&
         std::has_single_bit(file.U8(kBitsField)) && file.U8(kBitsField) <= 8;
}

std::optional<KitInfo> KitPcxInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPcx(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] {
    const KitInfo info = ReadHeader(source.Bytes());
    CheckImageSize(info.width, info.height);
    const uint32_t decoded_bits = info.bits <= 8 ? 8 : info.bits == 32 ? 32 : 24;
    KitImage image = DecodeWithMagick({source.Bytes(), "PCX", decoded_bits});
    return ToDepth(std::move(image), bits);
  });
}

}  // namespace ravelo
