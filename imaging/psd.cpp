#include "imaging/psd.h"

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kModeField = 24;
constexpr size_t kHeaderSize = 26;

KitFailure DamagedHeader() { return {KitError::kPsdHeader, "the PSD header is damaged"}; }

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
  if (version != 1 && version != 2) throw DamagedHeader();
  PsdInfo info{{file.U32(18), file.U32(14), uint32_t{file.U16(12)} * file.U16(22)},
               static_cast<PsdColorMode>(file.U16(kModeField))};
  const uint64_t resources = kHeaderSize + 4 + file.U32(kHeaderSize);
  info.resolution =
      FindResolution(Fields(file.Bytes(resources + 4, file.U32(resources)), ByteOrder::kBig));
  return info;
}

// ImageMagick 6 refuses every indexed file. As a duotone file it gives the indices for gray levels.
KitImage DecodeIndexed(std::string_view bytes) {
  std::string duotone(bytes);
  duotone[kModeField + 1] = static_cast<char>(PsdColorMode::kDuotone);
  KitImage image = DecodeWithMagick({duotone, "PSD", 8});

  const Fields file(bytes, ByteOrder::kBig);
  const size_t count = image.palette.size();
  if (file.U32(kHeaderSize) != 3 * count) throw DamagedHeader();
  for (size_t i = 0; i < count; ++i) {
    const size_t red = kHeaderSize + 4 + i;
    image.palette[i] = {file.U8(red), file.U8(red + count), file.U8(red + 2 * count)};
  }
  return image;
}

KitImage Decode(std::string_view bytes) {
  const PsdInfo info = ReadHeader(bytes);
  CheckImageSize(info.width, info.height);
  if (info.color_mode == PsdColorMode::kIndexed) return DecodeIndexed(bytes);
  return DecodeWithMagick({bytes, "PSD", FitsPalette(info.color_mode) ? 8u : 24});
}

}  // namespace

std::optional<PsdInfo> KitPsdInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
