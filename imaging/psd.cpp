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

std::optional<Fields> FindResource(const Fields& file, uint16_t id) {
  constexpr size_t kSmallestResource = 12;
  const uint64_t section = kHeaderSize + 4 + file.U32(kHeaderSize);
  const Fields resources(file.Bytes(section + 4, file.U32(section)), ByteOrder::kBig);
  for (uint64_t at = 0; at + kSmallestResource <= resources.size();) {
    const uint64_t data = at + 6 + RoundUpToEven(1 + resources.U8(at + 6)) + 4;
    if (data > resources.size()) break;
    const uint32_t size = resources.U32(data - 4);
    if (resources.U16(at + 4) == id) return Fields(resources.Bytes(data, size), ByteOrder::kBig);
    at = data + RoundUpToEven(size);
  }
  return std::nullopt;
}

// The stored values are per inch whichever unit the user chose to see them in.
Resolution ReadResolution(const Fields& file) {
  constexpr uint16_t kResolutionId = 1005;
  constexpr double kFixedOne = 65536;
  const std::optional<Fields> stored = FindResource(file, kResolutionId);
  if (!stored) return {};
  return {ResolutionUnit::kInch, WholeResolution(stored->U32(0) / kFixedOne + 0.5),
          WholeResolution(stored->U32(8) / kFixedOne + 0.5)};
}

bool HasMergedPicture(const Fields& file) {
  constexpr uint16_t kVersionInfoId = 1057;
  const std::optional<Fields> version = FindResource(file, kVersionInfoId);
  return !version || version->U8(4) != 0;
}

PsdInfo ReadHeader(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kBig);
  const uint16_t version = file.U16(4);
  if (version != 1 && version != 2) throw DamagedHeader();
  PsdInfo info{{file.U32(18), file.U32(14), uint32_t{file.U16(12)} * file.U16(22)},
               static_cast<PsdColorMode>(file.U16(kModeField))};
  info.resolution = ReadResolution(file);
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
  if (FitsPalette(info.color_mode)) return DecodeWithMagick({bytes, "PSD", 8});
  // A merged picture lies on white already, and its further channels may be mere selections. Where
  // there is none, ImageMagick merges the layers and gives their transparency as alpha.
  const bool on_white = HasMergedPicture(Fields(bytes, ByteOrder::kBig));
  return DecodeWithMagick({bytes, "PSD", on_white ? 24u : 32});
}

}  // namespace

std::optional<PsdInfo> KitPsdInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
