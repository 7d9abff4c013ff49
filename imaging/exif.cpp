#include "imaging/exif.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

namespace ravelo {
namespace {

const uint8_t* FindValue(ExifData& data, ExifTag tag, ExifFormat format) {
  const ExifEntry* entry = exif_content_get_entry(data.ifd[EXIF_IFD_0], tag);
  const bool usable =
      entry && entry->format == format && entry->size >= exif_format_get_size(format);
  return usable ? entry->data : nullptr;
}

uint16_t GetShort(ExifData& data, ExifTag tag) {
  const uint8_t* value = FindValue(data, tag, EXIF_FORMAT_SHORT);
  return value ? exif_get_short(value, exif_data_get_byte_order(&data)) : 0;
}

int32_t GetDensity(ExifData& data, ExifTag tag) {
  const uint8_t* value = FindValue(data, tag, EXIF_FORMAT_RATIONAL);
  if (!value) return 0;
  const auto [numerator, denominator] = exif_get_rational(value, exif_data_get_byte_order(&data));
  return denominator ? WholeResolution(static_cast<double>(numerator) / denominator) : 0;
}

std::optional<Resolution> ReadJpegExifResolution(ExifData& data) {
  constexpr uint16_t kInch = 2, kCentimetre = 3;
  const uint16_t unit = GetShort(data, EXIF_TAG_RESOLUTION_UNIT);
  const int32_t x = GetDensity(data, EXIF_TAG_X_RESOLUTION);
  const int32_t y = GetDensity(data, EXIF_TAG_Y_RESOLUTION);
  if ((unit != kInch && unit != kCentimetre) || x == 0 || y == 0) return std::nullopt;
  return Resolution{unit == kInch ? ResolutionUnit::kInch : ResolutionUnit::kCentimetre, x, y};
}

}  // namespace

std::optional<ExifTags> ReadExif(std::span<const uint8_t> marker) {
  constexpr uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
  if (marker.size() < sizeof kSignature ||
      !std::equal(kSignature, std::end(kSignature), marker.begin())) {
    return std::nullopt;
  }
  const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(),
                                                                   exif_data_unref);
  if (!data) throw std::bad_alloc();
  // With this option the library would make up 72 per inch for a file that says nothing.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), marker.data(), marker.size());
  return ExifTags{ReadJpegExifResolution(*data),
                  ToOrientation(GetShort(*data, EXIF_TAG_ORIENTATION))};
}

}  // namespace ravelo
