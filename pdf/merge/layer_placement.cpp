/*
 * Works out where two pages of different sizes lie on a sheet that holds both. Parse picks the two
 * points that meet, ShownSize gives the size of each page as it is shown, and
 * ComputeLayerPlacement solves the two directions separately with Align. Sums are done in 64 bits
 * and narrowed only after Fits has passed them.
 */
#include "pdf/merge/layer_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace ravelo {
namespace {

// In halves of the page's width and height, from its lower left corner.
struct Point {
  int64_t across, up;
};

// By digit.
constexpr Point kPoints[] = {{1, 1}, {0, 2}, {2, 2}, {2, 0}, {0, 0},
                             {1, 2}, {2, 1}, {1, 0}, {0, 1}};

// The placement in one direction.
struct Span {
  int64_t lower, upper, length;
};

// The distance leads from the lower page's start to the upper's; the one that would fall below 0
// sets the origin. With centres meeting, lengths 400 and 600 give 200 - 300 = -100, so the lower
// page starts at 100, the upper at 0, and the length is 600.
Span Align(int64_t lower_halves, int64_t lower_length, int64_t upper_halves, int64_t upper_length) {
  const int64_t distance = lower_halves * lower_length / 2 - upper_halves * upper_length / 2;
  const int64_t lower = std::max<int64_t>(0, -distance);
  const int64_t upper = std::max<int64_t>(0, distance);
  return {lower, upper, std::max(lower + lower_length, upper + upper_length)};
}

// The greatest value is what the host gives for anything beyond it.
bool Fits(std::initializer_list<int64_t> values) {
  return std::ranges::all_of(values, [](int64_t value) { return std::abs(value) < INT32_MAX; });
}

ASFixed Narrow(int64_t value) { return static_cast<ASFixed>(value); }

}  // namespace

LayerAlignment LayerAlignment::Parse(std::string_view text) {
  const auto is_point = [](char digit) {
    return digit >= '0' && digit - '0' < std::ssize(kPoints);
  };
  // "30" lets the lower page's bottom right corner meet the upper page's centre, while "9" as
  // either digit gives the default, centre on centre.
  if (text.size() < 2 || !is_point(text[0]) || !is_point(text[1])) return {};
  return {text[0] - '0', text[1] - '0'};
}

std::optional<LayerPlacement> ComputeLayerPlacement(LayerAlignment alignment, PageSize lower,
                                                    PageSize upper) {
  const Point& on_lower = kPoints[alignment.lower];
  const Point& on_upper = kPoints[alignment.upper];
  const Span x = Align(on_lower.across, lower.width, on_upper.across, upper.width);
  const Span y = Align(on_lower.up, lower.height, on_upper.up, upper.height);
  // For pages without negative sizes, no offset exceeds the length in its direction, so testing
  // the two lengths covers the offsets as well.
  if (!Fits({x.length, y.length})) return std::nullopt;
  return LayerPlacement{.size = {Narrow(x.length), Narrow(y.length)},
                        .lower = {Narrow(x.lower), Narrow(y.lower)},
                        .upper = {Narrow(x.upper), Narrow(y.upper)}};
}

std::optional<PageSize> ShownSize(const ASFixedRect& crop_box, int rotation) {
  const auto& [left, top, right, bottom] = crop_box;
  // Widened before subtracting, since the difference of two 32-bit edges may not fit 32 bits.
  const int64_t width = int64_t{right} - left;
  const int64_t height = int64_t{top} - bottom;
  if (!Fits({left, top, right, bottom, width, height})) return std::nullopt;
  // A quarter turn either way swaps the sides: 612 by 792 at 90 or 270 is shown as 792 by 612.
  if (rotation % 180 == 0) return PageSize{Narrow(width), Narrow(height)};
  return PageSize{Narrow(height), Narrow(width)};
}

}  // namespace ravelo
