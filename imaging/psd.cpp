#include "imaging/psd.h"

#include <algorithm>

#include "imaging/depth.h"
#include "imaging/fields.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kVersionField = 4;
constexpr size_t kChannelsField = 12;
constexpr size_t kDepthField = 22;
constexpr size_t kModeField = 24;
constexpr size_t kHeaderSize = 26;

KitFailure DamagedHeader() { return {KitError::kPsdHeader, "the PSD header is damaged"}; }

uint64_t RoundUpToEven(uint64_t size) { return size + size % 2; }

uint64_t ResourceSection(const Fields& file) { return kHeaderSize + 4 + file.U32(kHeaderSize); }

uint64_t LayerSection(const Fields& file) {
  return ResourceSection(file) + 4 + file.U32(ResourceSection(file));
}

// The variant for large documents states some lengths in twice as many bytes.
size_t LengthSize(const Fields& file, size_t usual) { return usual * file.U16(kVersionField); }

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
  const size_t length_size = LengthSize(file, 4);
  const uint64_t layers = LayerSection(file);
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
  PsdInfo info{
      {file.U32(18), file.U32(14), uint32_t{file.U16(kChannelsField)} * file.U16(kDepthField)},
      static_cast<PsdColorMode>(file.U16(kModeField))};
  info.resolution = ReadResolution(file);
  return info;
}

// The merged picture ends the file. ImageMagick would make do with a part of it.
void CheckIsWhole(const Fields& file, const KitInfo& info) {
  constexpr uint16_t kRaw = 0, kRunLength = 1;
  const uint64_t layers = LayerSection(file) + LengthSize(file, 4);
  const uint64_t layers_size = file.Number(LayerSection(file), LengthSize(file, 4));
  const uint64_t merged = layers + file.Bytes(layers, layers_size).size();
  const uint16_t compression = file.U16(merged);

  const uint64_t rows = uint64_t{file.U16(kChannelsField)} * info.height;
  uint64_t end = merged + 2;
  if (compression == kRaw) {
    end += rows * ((uint64_t{info.width} * file.U16(kDepthField) + 7) / 8);
  } else if (compression == kRunLength) {
    const size_t count_size = LengthSize(file, 2);
    for (uint64_t row = 0; row < rows; ++row) {
      end += count_size + file.Number(merged + 2 + row * count_size, count_size);
    }
  }
  if (end > file.size()) throw CutOffFailure();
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
  const Fields file(bytes, ByteOrder::kBig);
  const PsdInfo info = ReadHeader(bytes);
  CheckImageSize(info.width, info.height);
  CheckIsWhole(file, info);
  if (info.color_mode == PsdColorMode::kIndexed) return DecodeIndexed(bytes);

  const bool gray = FitsPalette(info.color_mode);
  const bool merged = HasMergedPicture(file);
  if (merged && !MergedPictureHasAlpha(file))
    return DecodeWithMagick({bytes, "PSD", gray ? 8u : 24});
  // Without a merged picture, ImageMagick merges the layers and gives their transparency as alpha.
  KitImage image = merged ? DecodeMergedWithAlpha(bytes) : DecodeWithMagick({bytes, "PSD", 32});
  if (gray) return RedAsGray(ToDepth(std::move(image), 24));
  return image;
}

}  // namespace

std::optional<PsdInfo> KitPsdInfo(const KitSource& source) {
  return CatchKitFailure([&] { return ReadHeader(source.Bytes()); });
}

std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decode(source.Bytes()), bits); });
}

}  // namespace ravelo
