/*
 * Turns anchors and length units into the values that placing works with.
 */
#include "pdf/watermark/watermark_params.h"

#include <limits>

namespace ravelo {

AnchorSides SidesOfAnchor(uint32_t anchor) {
  // The rows follow the order of WatermarkAnchor: anchor 3, the bottom right, gives kHighSide
  // across and kLowSide upwards.
  constexpr AnchorSides kSides[] = {
      {kMiddle, kMiddle},    {kLowSide, kHighSide}, {kHighSide, kHighSide},
      {kHighSide, kLowSide}, {kLowSide, kLowSide},  {kMiddle, kHighSide},
      {kHighSide, kMiddle},  {kMiddle, kLowSide},   {kLowSide, kMiddle},
  };
  return kSides[anchor <= kAnchorLeft ? anchor : kAnchorCentre];
}

double ToPoints(uint32_t unit, double value) {
  constexpr double kPointsPerUnit[] = {72, 28.34645, 2.834645, 1};
  return unit <= kPoint ? value * kPointsPerUnit[unit] : std::numeric_limits<double>::min();
}

}  // namespace ravelo
