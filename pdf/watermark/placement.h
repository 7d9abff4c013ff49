// Where a watermark's form goes on a page. All is reckoned on the page as it is shown: upright, and
// cut to its crop box. Every call may throw a HostError.
#pragma once

#include <optional>

#include "pdf/watermark/watermark_params.h"

namespace ravelo {

// How large the form is drawn, in points. A negative size is the form's own.
struct FormSizing {
  double width = -1;
  double height = -1;
  bool keepRatio = false;
  bool coverWholePage = false;  // In place of the size, the anchor and any split.
};

// The edge of a page at which it shows its part of a watermark that is split over two.
enum class CrossPageEdge { kNone, kLeft, kRight, kTop, kBottom };

struct FormPosition {
  ASFixedMatrix matrix;
  std::optional<ASFixedRect> clip;
};

// Nothing for a page, a form or a size that has no area.
std::optional<FormPosition> ComputePlacement(const CWatermarkParams& params, ASFixedRect page_box,
                                             ASFixedRect form_box, const FormSizing& sizing,
                                             int degrees, CrossPageEdge edge);

// Stretches each axis so that the first rectangle, which must have an area, lands on the second.
ASFixedMatrix BoxToBoxMatrix(ASFixedRect from, ASFixedRect to);

inline bool HasArea(ASFixedRect box) { return box.right > box.left && box.top > box.bottom; }

}  // namespace ravelo
