// Finding what was drawn in the picture of a page.
#pragma once

#include <ostream>

#include "tests/support/judges.h"

namespace ravelo::test {

constexpr Color kRed = {255, 0, 0};
constexpr Color kGreen = {0, 255, 0};
constexpr Color kBlue = {0, 0, 255};
constexpr Color kWhite = {255, 255, 255};

// In pixels from the upper left corner; all zeros for nothing.
struct Area {
  int left, top, right, bottom;
  bool operator==(const Area&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Area& area);

// The box around the pixels of that colour, or around all that are not white.
Area AreaOf(const Picture& picture, Color color);
Area InkOf(const Picture& picture);
int CountOf(const Picture& picture, Color color);

::testing::AssertionResult IsAbout(Area found, Area expected, int tolerance = 1);

}  // namespace ravelo::test
