#include "host/pdf/geometry.h"

#include <algorithm>
#include <cmath>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ravelo::pdfhost {
namespace {

constexpr int kDecimalsOfFixed = 5;

bool IsNowhere(const Rectangle& box) { return box.urx < box.llx; }

QPDFObjectHandle Attribute(const QPDFObjectHandle& page, const char* key) {
  return QPDFPageObjectHelper(page).getAttribute(key, false);
}

}  // namespace

bool IsEmpty(const Rectangle& box) { return !(box.llx < box.urx && box.lly < box.ury); }

Rectangle Union(const Rectangle& a, const Rectangle& b) {
  return {std::min(a.llx, b.llx), std::min(a.lly, b.lly), std::max(a.urx, b.urx),
          std::max(a.ury, b.ury)};
}

Rectangle Intersection(const Rectangle& a, const Rectangle& b) {
  const Rectangle both(std::max(a.llx, b.llx), std::max(a.lly, b.lly), std::min(a.urx, b.urx),
                       std::min(a.ury, b.ury));
  return IsEmpty(both) ? kNowhere : both;
}

Rectangle Widened(const Rectangle& box, double x, double y) {
  return {box.llx - x, box.lly - y, box.urx + x, box.ury + y};
}

Rectangle Transformed(const Rectangle& box, const QPDFMatrix& matrix) {
  return IsNowhere(box) ? kNowhere : matrix.transformRectangle(box);
}

QPDFMatrix Then(const QPDFMatrix& first, QPDFMatrix second) {
  second.concat(first);
  return second;
}

ASFixed ToFixed(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<ASFixed>(
      std::clamp<double>(std::round(value * double{kFixedOne}), INT32_MIN, INT32_MAX));
}

ASFixedRect ToFixed(const Rectangle& box) {
  if (IsNowhere(box)) return {};
  return {ToFixed(box.llx), ToFixed(box.ury), ToFixed(box.urx), ToFixed(box.lly)};
}

ASFixedMatrix ToFixed(const QPDFMatrix& matrix) {
  return {ToFixed(matrix.a), ToFixed(matrix.b), ToFixed(matrix.c),
          ToFixed(matrix.d), ToFixed(matrix.e), ToFixed(matrix.f)};
}

double FromFixed(ASFixed value) { return value / double{kFixedOne}; }

Rectangle FromFixed(const ASFixedRect& box) {
  return {FromFixed(box.left), FromFixed(box.bottom), FromFixed(box.right), FromFixed(box.top)};
}

QPDFMatrix FromFixed(const ASFixedMatrix& matrix) {
  return {FromFixed(matrix.a), FromFixed(matrix.b), FromFixed(matrix.c),
          FromFixed(matrix.d), FromFixed(matrix.h), FromFixed(matrix.v)};
}

QPDFObjectHandle NewNumber(ASFixed value) {
  if (value % kFixedOne == 0) return QPDFObjectHandle::newInteger(value / kFixedOne);
  return QPDFObjectHandle::newReal(FromFixed(value), kDecimalsOfFixed);
}

QPDFObjectHandle NewRectangle(const ASFixedRect& box) {
  return QPDFObjectHandle::newArray(
      {NewNumber(box.left), NewNumber(box.bottom), NewNumber(box.right), NewNumber(box.top)});
}

Rectangle VisibleBox(const QPDFObjectHandle& page) {
  const Rectangle letter(0, 0, 612, 792);
  Rectangle media = Attribute(page, "/MediaBox").getArrayAsRectangle();
  if (IsEmpty(media)) media = letter;
  const Rectangle crop = Attribute(page, "/CropBox").getArrayAsRectangle();
  const Rectangle both = Intersection(media, crop);
  return IsEmpty(both) ? media : both;
}

int Rotation(const QPDFObjectHandle& page) {
  QPDFObjectHandle rotate = Attribute(page, "/Rotate");
  const int degrees = rotate.isInteger() ? rotate.getIntValueAsInt() % 360 : 0;
  return degrees % 90 == 0 ? (degrees + 360) % 360 : 0;
}

QPDFMatrix DefaultMatrix(const QPDFObjectHandle& page) {
  const Rectangle box = VisibleBox(page);
  switch (Rotation(page)) {
    case 90:
      return {0, -1, 1, 0, -box.lly, box.urx};
    case 180:
      return {-1, 0, 0, -1, box.urx, box.ury};
    case 270:
      return {0, 1, -1, 0, box.ury, -box.llx};
    default:
      return {1, 0, 0, 1, -box.llx, -box.lly};
  }
}

}  // namespace ravelo::pdfhost
