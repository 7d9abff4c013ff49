#include "tests/support/ink.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

namespace ravelo::test {
namespace {

Area AreaWhere(const Picture& picture, const auto& matches) {
  Area area = {picture.width, picture.height, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!matches(picture.At(x, y))) continue;
      area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1), y + 1};
    }
  }
  return area.right == 0 ? Area{} : area;
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const Area& area) {
  return stream << fmt::format("({}, {}) to ({}, {})", area.left, area.top, area.right,
                               area.bottom);
}

Area AreaOf(const Picture& picture, Color color) {
  return AreaWhere(picture, [&](Color pixel) { return IsNear(pixel, color); });
}

Area InkOf(const Picture& picture) {
  return AreaWhere(picture, [](Color pixel) { return !IsNear(pixel, kWhite); });
}

int CountOf(const Picture& picture, Color color) {
  int count = 0;
  AreaWhere(picture, [&](Color pixel) { return IsNear(pixel, color) && ++count > 0; });
  return count;
}

::testing::AssertionResult IsAbout(Area found, Area expected, int tolerance) {
  for (int Area::*side : {&Area::left, &Area::top, &Area::right, &Area::bottom}) {
    if (std::abs(found.*side - expected.*side) > tolerance) {
      return ::testing::AssertionFailure() << found << " is not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ravelo::test
