/*
 * Computes the matrix that puts a form on a page, and a clip where the form is cut at an edge.
 * ComputePlacement settles the size first, then the bounds of the turned form, then the centre,
 * and FormMatrix makes the matrix from these. The centre can be found independently of the angle
 * because the form turns about it. BoxToBoxMatrix uses the same matrix for a plain stretch from
 * one rectangle to another.
 */
#include "pdf/watermark/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pdf/host/routines.h"

namespace ravelo {
namespace {

struct Point {
  double x, y;
};

struct Size {
  double width, height;
};

// Positions are reckoned in doubles: on a large page, sums of fixed-point numbers overflow.
struct Box {
  explicit Box(ASFixedRect box)
      : left(host::ASFixedToFloat(box.left)),
        bottom(host::ASFixedToFloat(box.bottom)),
        size{host::ASFixedToFloat(box.right) - left, host::ASFixedToFloat(box.top) - bottom} {}

  Point Centre() const { return {left + size.width / 2, bottom + size.height / 2}; }

  double left, bottom;
  // Must stay declared after left and bottom: members are initialized in this order, and the size
  // is computed from those two.
  Size size;
};

struct Rotation {
  explicit Rotation(int angle)
      : degrees(angle),
        cos(std::cos(angle * std::numbers::pi / 180)),
        sin(std::sin(angle * std::numbers::pi / 180)) {}

  // Of the upright box around a turned rectangle.
  Size Bounds(Size size) const {
    // A size of 100 by 50 has bounds of 50 by 100 at 90 degrees. The absolute values make it hold
    // for all quadrants.
    return {size.width * std::abs(cos) + size.height * std::abs(sin),
            size.height * std::abs(cos) + size.width * std::abs(sin)};
  }

  int degrees;
  double cos, sin;
};

// Stretches the form to the size, turns it about its centre, and puts that at the point.
ASFixedMatrix FormMatrix(const Box& form, Size size, const Rotation& rotation, Point centre) {
  // The form must have an area, or this divides by zero; callers test that first.
  const double x_scale = size.width / form.size.width;
  const double y_scale = size.height / form.size.height;
  const ASFixedMatrix turn = {host::ASFloatToFixed(x_scale * rotation.cos),
                              host::ASFloatToFixed(x_scale * rotation.sin),
                              host::ASFloatToFixed(y_scale * -rotation.sin),
                              host::ASFloatToFixed(y_scale * rotation.cos),
                              host::ASFloatToFixed(centre.x),
                              host::ASFloatToFixed(centre.y)};
  const Point own = form.Centre();
  // The right-hand matrix acts first: it moves the form's own centre to the origin, so that the
  // turn leaves it in place.
  return host::ASFixedMatrixConcat(turn, {kFixedOne, 0, 0, kFixedOne, host::ASFloatToFixed(-own.x),
                                          host::ASFloatToFixed(-own.y)});
}

// The shape, scaled so that its bounds just fit the room.
Size FitInside(Size shape, Size bounds, Size room) {
  // A shape of 200 by 100 with equal bounds, in a room of 100 by 100, is scaled by 0.5 to 100 by
  // 50.
  const double scale = std::min(room.width / bounds.width, room.height / bounds.height);
  return {shape.width * scale, shape.height * scale};
}

Size WholePageSize(Size form, Size page, const Rotation& rotation, bool keep_ratio) {
  if (!keep_ratio && std::abs(rotation.degrees) % 90 != 45) {
    // The size whose turned bounds are the page. Near 45 degrees there is none.
    const double cos = std::abs(rotation.cos), sin = std::abs(rotation.sin);
    const double divisor = cos * cos - sin * sin;
    // Solves the two equations of Rotation::Bounds for the size. A page of 600 by 800 gives 800 by
    // 600 at 90 degrees. At 40 degrees the width comes out negative, so the form is fitted inside
    // with its ratio kept.
    const Size stretched = {(page.width * cos - page.height * sin) / divisor,
                            (page.height * cos - page.width * sin) / divisor};
    if (stretched.width > 0 && stretched.height > 0) return stretched;
  }
  return FitInside(form, rotation.Bounds(form), page);
}

// The centre of a form whose turned bounds keep the offsets from the anchor.
Point AnchoredCentre(const CWatermarkParams& params, const Box& page, Size bounds) {
  const auto from_middle = [](Side side, double room, double offset, double offset_in_middle) {
    if (side == kMiddle) return offset_in_middle;
    // The room is what the bounds leave free. With a page 600 wide, bounds of 100 and an offset of
    // 20 from the low side, the centre lies 230 left of the middle, at 70, and the left edge at
    // 20.
    return side == kHighSide ? room / 2 - offset : offset - room / 2;
  };
  const auto [x_side, y_side] = SidesOfAnchor(params.anchor);
  const double x = params.GetXOffsetPoints(), y = params.GetYOffsetPoints();
  // Page coordinates grow upwards, so with the anchor in the middle a positive vertical offset
  // moves the form down.
  return {page.Centre().x + from_middle(x_side, page.size.width - bounds.width, x, x),
          page.Centre().y + from_middle(y_side, page.size.height - bounds.height, y, -y)};
}

// The centre of a form that lies on the cut line; `clip`, the page, is cut there.
Point PlaceCrossPageHalf(const CWatermarkParams& params, CrossPageEdge edge, Size bounds,
                         ASFixedRect& clip) {
  // A copy, taken before the clip is cut; the lines below are measured on the whole page.
  const Box page(clip);
  const double clearance = params.GetClearancePoints();
  const Point along = {page.left + params.GetPositionPoints() + bounds.width / 2,
                       page.bottom + params.GetPositionPoints() + bounds.height / 2};
  // Moves one side of the clip to the line and gives the line back as the form's centre. At the
  // left edge of a page that starts at 0, a clearance of 10 puts both at 10, so just the form's
  // right half shows.
  const auto cut = [](ASFixed& side, double line) {
    side = host::ASFloatToFixed(line);
    return line;
  };
  switch (edge) {
    case CrossPageEdge::kLeft:
      return {cut(clip.left, page.left + clearance), along.y};
    case CrossPageEdge::kRight:
      return {cut(clip.right, page.left + page.size.width - clearance), along.y};
    case CrossPageEdge::kTop:
      return {along.x, cut(clip.top, page.bottom + page.size.height - clearance)};
    default:
      return {along.x, cut(clip.bottom, page.bottom + clearance)};
  }
}

}  // namespace

std::optional<FormPosition> ComputePlacement(const CWatermarkParams& params, ASFixedRect page_box,
                                             ASFixedRect form_box, const FormSizing& sizing,
                                             int degrees, CrossPageEdge edge) {
  if (!HasArea(page_box) || !HasArea(form_box)) return std::nullopt;
  const Box page(page_box), form(form_box);
  const Rotation rotation(degrees);
  if (sizing.coverWholePage) {
    const Size size = WholePageSize(form.size, page.size, rotation, sizing.keepRatio);
    // No clip is set, so DrawPlacement leaves the form uncut.
    return FormPosition{FormMatrix(form, size, rotation, page.Centre())};
  }

  Size size = {sizing.width, sizing.height};
  // One negative measure is enough to ask for the form's own size, even if the other is 0; hence
  // this test comes before the one for zero.
  if (size.width < 0 || size.height < 0) size = form.size;
  if (size.width == 0 || size.height == 0) return std::nullopt;
  // The size asked for becomes a limit, applied before the form is turned.
  if (sizing.keepRatio) size = FitInside(form.size, form.size, size);

  const Size bounds = rotation.Bounds(size);
  if (edge == CrossPageEdge::kNone) {
    return FormPosition{FormMatrix(form, size, rotation, AnchoredCentre(params, page, bounds))};
  }
  ASFixedRect clip = page_box;
  const Point centre = PlaceCrossPageHalf(params, edge, bounds, clip);
  // A clearance as large as the page leaves nothing to show.
  if (!HasArea(clip)) return std::nullopt;
  return FormPosition{FormMatrix(form, size, rotation, centre), clip};
}

ASFixedMatrix BoxToBoxMatrix(ASFixedRect from, ASFixedRect to) {
  const Box target(to);
  // `from` must have an area. Both directions are stretched on their own, so the ratio may change.
  return FormMatrix(Box(from), target.size, Rotation(0), target.Centre());
}

}  // namespace ravelo
