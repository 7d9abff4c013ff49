#include "imaging/psd.h"

#include <algorithm>

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kVersionField = 4;
constexpr size_t kModeField = 24;
constexpr size_t kHeaderSize = 26;

KitFailure DamagedHeader() { return {KitError::kPsdHeader, "the PSD header is damaged"}; }

uint64_t RoundUpToEven(uint64_t size) { return size + size % 2; }

uint64_t ResourceSection(const Fields& file) { return kHeaderSize + 4 + file.U32(kHeaderSize); }

std::optional<Fields> FindResource(const Fields& file, uint16_t id) {
  constexpr size_t kSmallestResource = 12;
  const uint64_t section = ResourceSection(file);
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

// A negative number of layers says that the merged picture's first further channel is its alpha.
// Otherwise such channels are mere selections.
bool MergedPictureHasAlpha(const Fields& file) {
  const size_t length_size = file.U16(kVersionField) == 1 ? 4 : 8;
  const uint64_t layers = ResourceSection(file) + 4 + file.U32(ResourceSection(file));
  return file.Number(layers, length_size) > 0 &&
         file.Number(layers + length_size, length_size) > 0 &&
         static_cast<int16_t>(file.U16(layers + 2 * length_size)) < 0;
}

// Over white, no colour is darker than its alpha lets it be.
bool LiesOnWhite(const KitImage& image) {
  constexpr int kRounding = 8;
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    const uint8_t* pixel = image.pixels.data() + i;
    if (*std::min_element(pixel, pixel + 3) + kRounding < OnWhite(0, pixel[3])) return false;
  }
  return true;
}

// The format wants the colours laid over white already, but not every writer does that.
KitImage DecodeMergedWithAlpha(std::string_view bytes) {
  KitImage image = DecodeWithMagick({bytes, "PSD", 32});
  if (LiesOnWhite(image)) {
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += 4)
      image.pixels.data()[alpha] = 255;
  }
  return image;
}

PsdInfo ReadHeader(std::string_view bytes) {
  const Fields file(bytes, ByteOrder::kBig);
  const uint16_t version = file.U16(kVersionField);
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
  const Fields file(bytes, ByteOrder::kBig);
  // Without a merged picture, ImageMagick merges the layers and gives their transparency as alpha.
  if (!HasMergedPicture(file)) return DecodeWithMagick({bytes, "PSD", 32});
  return MergedPictureHasAlpha(file) ? DecodeMergedWithAlpha(bytes)
                                     : DecodeWithMagick({bytes, "PSD", 24});
}

}  // namespace

std::optional<PsdInfo> KitPsdInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
