#include "imaging/psd.h"

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kHeaderSize = 26;

uint64_t RoundUpToEven(uint64_t size) { return size + size % 2; }

// The stored values are per inch whichever unit the user chose to see them in.
Resolution FindResolution(const Fields& resources) {
  constexpr uint16_t kResolutionId = 1005;
  constexpr size_t kSmallestResource = 12;
  constexpr double kFixedOne = 65536;
  for (uint64_t at = 0; at + kSmallestResource <= resources.size();) {
    const uint64_t size_field = at + 6 + RoundUpToEven(1 + resources.U8(at + 6));
    const uint64_t data = size_field + 4;
    if (data > resources.size()) break;
    if (resources.U16(at + 4) == kResolutionId) {
      return {ResolutionUnit::kInch, WholeResolution(resources.U32(data) / kFixedOne + 0.5),
              WholeResolution(resources.U32(data + 8) / kFixedOne + 0.5)};
    }
    at = data + RoundUpToEven(resources.U32(size_field));
  }
  return {};
}

PsdInfo ReadHeader(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kBig);
  const uint16_t version = file.U16(4);
  if (version != 1 && version != 2) {
    throw KitFailure{KitError::kPsdHeader, "the PSD header is damaged"};
  }
  PsdInfo info{{file.U32(18), file.U32(14), uint32_t{file.U16(12)} * file.U16(22)},
               static_cast<PsdColorMode>(file.U16(24))};
  const uint64_t resources = kHeaderSize + 4 + file.U32(kHeaderSize);
  info.resolution =
      FindResolution(Fields(file.Bytes(resources + 4, file.U32(resources)), ByteOrder::kBig));
  return info;
}

}  // namespace

std::optional<PsdInfo> KitPsdInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] {
    const PsdInfo info = ReadHeader(source.Bytes());
    CheckImageSize(info.width, info.height);
    const uint32_t decoded_bits = FitsPalette(info.color_mode) ? 8 : 24;
    return ToDepth(DecodeWithMagick({source.Bytes(), "PSD", decoded_bits}), bits);
  });
}

}  // namespace ravelo
