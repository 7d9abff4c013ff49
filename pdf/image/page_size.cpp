#include "pdf/image/page_size.h"

#include <algorithm>
#include <cmath>

#include "pdf/image/image_page.h"

namespace ravelo {
namespace {

constexpr float kPointsPerInch = 72;
constexpr float kCentimetresPerInch = 2.54f;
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
  const float exact_width = ToPoints(width, resolution.unit, resolution.x);
  const float exact_height = ToPoints(height, resolution.unit, resolution.y);
  const float shorter = std::min(exact_width, exact_height);
  // A side that would round to nothing is stretched, and the other with it.
  const auto whole = [&](float side) {
    if (shorter + 0.5f >= 1) return static_cast<int64_t>(std::floor(side + 0.5f));
    return static_cast<int64_t>(side == shorter ? kShortestSide
                                                : std::ceil(side * kShortestSide / shorter));
  };
  const int64_t page_width = whole(exact_width);
  const int64_t page_height = whole(exact_height);

  const int64_t longer = std::max(page_width, page_height);
  const int64_t unit = longer > kLongestSide ? longer / kLongestSide + 1 : 1;
  const auto to_int = [](int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 1, INT32_MAX));
  };
  return {to_int(page_width / unit), to_int(page_height / unit), to_int(unit)};
}

}  // namespace ravelo
