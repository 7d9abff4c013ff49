#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

enum class PsdColorMode {
  kBitmap = 0,
  kGrayscale = 1,
  kIndexed = 2,
  kRgb = 3,
  kCmyk = 4,
  kMultichannel = 7,
  kDuotone = 8,
  kLab = 9,
};

// Whether the mode has one colour channel, which can be read at 8 bits.
inline bool FitsPalette(PsdColorMode mode) { return mode <= PsdColorMode::kIndexed; }

struct PsdInfo : KitInfo {
  PsdColorMode color_mode = PsdColorMode::kBitmap;
};

std::optional<PsdInfo> KitPsdInfo(const KitSource& source);

// All visible layers as one picture.
std::optional<KitImage> KitReadPsd(const KitSource& source, uint32_t bits);

}  // namespace ravelo
