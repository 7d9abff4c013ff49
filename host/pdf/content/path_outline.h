#pragma once

#include <complex>
#include <vector>

#include "host/pdf/content/operations.h"
#include "host/pdf/geometry.h"

namespace ravelo::pdfhost {

struct Pen {
  double width = 1;
  double join = 0;  // 0 is mitered.
  double miter_limit = 10;
};

// The path that is under construction, with its curves cut into straight pieces.
class PathOutline {
 public:
  // Takes any operation, and heeds those that build or close a path.
  void Follow(const Operation& operation);
  void Clear() { *this = {}; }

  // The boxes, under the matrix, around the path's inside and around its stroke.
  Rectangle Box(const QPDFMatrix& matrix) const;
  Rectangle StrokeBox(const QPDFMatrix& matrix, const Pen& pen) const;

 private:
  using Point = std::complex<double>;

  void LineTo(Point point);
  void CurveTo(Point first_control, Point second_control, Point end);
  void Close();
  void Coarsen();

  std::vector<std::vector<Point>> figures_;  // None is empty.
  size_t operations_ = 0;                    // Since the path was last coarsened.
};

}  // namespace ravelo::pdfhost
