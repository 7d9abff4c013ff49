#include "pdf/image/page_size.h"

#include <algorithm>
#include <cmath>

#include "pdf/image/image_page.h"

namespace ravelo {
namespace {

constexpr float kPointsPerInch = 72;
constexpr float kCentimetresPerInch = 2.54f;
// The least and the most that a side of a PDF page may have, in units.
constexpr float kShortestSide = 3;
constexpr int64_t kLongestSide = 14400;

float ToPoints(uint32_t pixels, ResolutionUnit unit, int32_t per_unit) {
  const float points = static_cast<float>(pixels) * kPointsPerInch;
  const auto density = static_cast<float>(per_unit);
  switch (unit) {
    case ResolutionUnit::kInch:
      return points / density;
    case ResolutionUnit::kCentimetre:
      return points / (density * kCentimetresPerInch);
    case ResolutionUnit::kMetre:
      return points * 100 / (density * kCentimetresPerInch);
    case ResolutionUnit::kNone:
      break;
  }
  return points / kDefaultResolution.x;
}

}  // namespace

ImagePageSize ComputeImagePageSize(uint32_t width, uint32_t height, Resolution resolution) {
  float exact_width = ToPoints(width, resolution.unit, resolution.x);
  float exact_height = ToPoints(height, resolution.unit, resolution.y);
  const auto rounded = [](float side) { return static_cast<int64_t>(std::floor(side + 0.5f)); };
  // A side that would round to nothing is stretched, and the other with it.
  if (const float shorter = std::min(exact_width, exact_height); rounded(shorter) == 0) {
    const auto stretch = [&](float side) {
      return side == shorter ? kShortestSide : std::ceil(side * kShortestSide / shorter);
    };
    exact_width = stretch(exact_width);
    exact_height = stretch(exact_height);
  }

  const int64_t longer = std::max(rounded(exact_width), rounded(exact_height));
  const int64_t unit = longer > kLongestSide ? longer / kLongestSide + 1 : 1;
  // In larger units too each side is rounded, so that the picture keeps its shape within a unit,
  // and none is less than a page may have. Only a picture some 4800 times as long as it is wide
  // cannot have both, and keeps the least side.
  const auto in_units = [&](float side) {
    if (unit == 1) return rounded(side);
    const double units = std::floor(side / static_cast<double>(unit) + 0.5);
    return static_cast<int64_t>(std::clamp<double>(units, kShortestSide, kLongestSide));
  };
  const auto to_int = [](int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 1, INT32_MAX));
  };
  return {to_int(in_units(exact_width)), to_int(in_units(exact_height)), to_int(unit)};
}

}  // namespace ravelo
