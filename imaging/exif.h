#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/kit_image.h"

namespace ravelo {

struct ExifTags {
  std::optional<Resolution> resolution;  // Only when it is complete and has an absolute unit.
  Orientation orientation = Orientation::kTopLeft;
};

// Reads the data of a JPEG's APP1 marker; nothing when that is not EXIF. Damaged tags are missing.
std::optional<ExifTags> ReadExif(std::span<const uint8_t> marker);

}  // namespace ravelo
