#include "host/pdf/content/path_outline.h"

#include <algorithm>
#include <cmath>

namespace ravelo::pdfhost {
namespace {

using Point = std::complex<double>;

constexpr int kPiecesOfCurve = 16;
constexpr size_t kMostOperations = 1 << 16;
// Half the width, in points, of the thinnest line that a viewer draws.
constexpr double kHairline = 0.25;

Rectangle BoxAt(Point point, const QPDFMatrix& matrix) {
  double x = 0;
  double y = 0;
  matrix.transform(point.real(), point.imag(), x, y);
  return {x, y, x, y};
}

// The tip of the mitered corner between two lines; the corner itself where there is no tip.
Point MiterTip(Point from, Point corner, Point to, const Pen& pen) {
  const Point in = (corner - from) / std::abs(corner - from);
  const Point out = (to - corner) / std::abs(to - corner);
  const double length = 2 / std::abs(in + out);  // As a multiple of the pen's width.
  if (in == out || !(length <= pen.miter_limit)) return corner;
  return corner + (in - out) / std::abs(in - out) * (length * pen.width / 2);
}

}  // namespace

void PathOutline::Follow(const Operation& operation) {
  const auto point = [&](size_t from_end) {
    return Point(operation.Number(from_end + 1), operation.Number(from_end));
  };
  if (!figures_.empty() && ++operations_ > kMostOperations) Coarsen();
  if (operation.name == "m") {
    figures_.push_back({point(1)});
  } else if (operation.name == "re") {
    figures_.push_back({point(3)});
    for (const Point side : {Point(point(1).real(), 0), point(1), Point(0, point(1).imag())}) {
      LineTo(point(3) + side);
    }
    Close();
  } else if (figures_.empty()) {
    return;
  } else if (operation.name == "l") {
    LineTo(point(1));
  } else if (operation.name == "c") {
    CurveTo(point(5), point(3), point(1));
  } else if (operation.name == "v") {
    CurveTo(figures_.back().back(), point(3), point(1));
  } else if (operation.name == "y") {
    CurveTo(point(3), point(1), point(1));
  } else if (operation.IsOneOf({"h", "s", "b", "b*"})) {
    Close();
  }
}

void PathOutline::LineTo(Point point) {
  // A line of no length is kept only as a dot by itself.
  std::vector<Point>& figure = figures_.back();
  if (figure.size() == 1 || point != figure.back()) figure.push_back(point);
}

void PathOutline::CurveTo(Point first_control, Point second_control, Point end) {
  const Point start = figures_.back().back();
  for (int piece = 1; piece <= kPiecesOfCurve; ++piece) {
    const double t = static_cast<double>(piece) / kPiecesOfCurve;
    const double s = 1 - t;
    LineTo(s * s * s * start + 3 * s * t * (s * first_control + t * second_control) +
           t * t * t * end);
  }
}

// Going on over the first piece once more makes the start a corner like the others.
void PathOutline::Close() {
  const std::vector<Point>& figure = figures_.back();
  if (figure.size() < 2) return;
  const Point start = figure[0];
  const Point second = figure[1];
  LineTo(start);
  LineTo(second);
  figures_.push_back({start});
}

// To bound the memory that a path takes, its box stands in for all of it but the current point.
void PathOutline::Coarsen() {
  const Rectangle box = Box({});
  figures_ = {{figures_.back().back()}};
  operations_ = 0;
  if (box.llx > box.urx) return;
  figures_.insert(figures_.begin(), {{Point(box.llx, box.lly), Point(box.urx, box.ury)},
                                     {Point(box.llx, box.ury), Point(box.urx, box.lly)}});
}

Rectangle PathOutline::Box(const QPDFMatrix& matrix) const {
  Rectangle box = kNowhere;
  for (const std::vector<Point>& figure : figures_) {
    if (figure.size() < 2) continue;
    for (const Point point : figure) box = Union(box, BoxAt(point, matrix));
  }
  return box;
}

Rectangle PathOutline::StrokeBox(const QPDFMatrix& matrix, const Pen& pen) const {
  const double radius = std::abs(pen.width) / 2;
  Rectangle box = Widened(Box(matrix), std::max(kHairline, radius * std::hypot(matrix.a, matrix.c)),
                          std::max(kHairline, radius * std::hypot(matrix.b, matrix.d)));
  if (pen.join != 0) return box;
  for (const std::vector<Point>& figure : figures_) {
    for (size_t i = 2; i < figure.size(); ++i) {
      box = Union(box, BoxAt(MiterTip(figure[i - 2], figure[i - 1], figure[i], pen), matrix));
    }
  }
  return box;
}

}  // namespace ravelo::pdfhost
