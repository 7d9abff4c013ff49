// Where two pages of different sizes lie on the page that shows both. Lengths are 16.16 points.
#pragma once

#include <optional>
#include <string_view>

#include "ravelo/host/core.h"

namespace ravelo {

struct PageSize {
  ASFixed width = 0;
  ASFixed height = 0;
};

// Of a page's lower left corner.
struct PageOffset {
  ASFixed x = 0;
  ASFixed y = 0;
};

// The point of the lower page and the point of the upper page that meet. 0 is the centre; 1 to 4
// are the corners clockwise from the top left, 5 to 8 the middles of the edges clockwise from the
// top.
struct LayerAlignment {
  // From the first two characters; any text that does not begin with two such digits is "00".
  static LayerAlignment Parse(std::string_view text);

  int lower = 0;
  int upper = 0;
};

struct LayerPlacement {
  PageSize size;  // The least that holds both pages.
  PageOffset lower;
  PageOffset upper;
};

// A page that is missing has the size 0 by 0. Nothing when the result is too large for its numbers.
std::optional<LayerPlacement> ComputeLayerPlacement(LayerAlignment alignment, PageSize lower,
                                                    PageSize upper);

// The size of a page that stands upright. Nothing when it is too large for its numbers.
std::optional<PageSize> ShownSize(const ASFixedRect& crop_box, int rotation);

}  // namespace ravelo
