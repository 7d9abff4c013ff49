#include "host/pdf/geometry.h"

#include <algorithm>
#include <cmath>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ravelo::pdfhost {
namespace {

constexpr int kDecimalsOfFixed = 5;

bool IsEmpty(const Rectangle& box) { return box.urx <= box.llx || box.ury <= box.lly; }

QPDFObjectHandle Attribute(const QPDFObjectHandle& page, const char* key) {
  return QPDFPageObjectHelper(page).getAttribute(key, false);
}

}  // namespace

ASFixed ToFixed(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<ASFixed>(
      std::clamp<double>(std::round(value * double{kFixedOne}), INT32_MIN, INT32_MAX));
}

ASFixedRect ToFixed(const Rectangle& box) {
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

QPDFObjectHandle NewNumber(ASFixed value) {
  if (value % kFixedOne == 0) return QPDFObjectHandle::newInteger(value / kFixedOne);
  return QPDFObjectHandle::newReal(FromFixed(value), kDecimalsOfFixed);
}

Rectangle VisibleBox(const QPDFObjectHandle& page) {
  const Rectangle letter(0, 0, 612, 792);
  Rectangle media = Attribute(page, "/MediaBox").getArrayAsRectangle();
  if (IsEmpty(media)) media = letter;
  const Rectangle crop = Attribute(page, "/CropBox").getArrayAsRectangle();
  const Rectangle both(std::max(media.llx, crop.llx), std::max(media.lly, crop.lly),
                       std::min(media.urx, crop.urx), std::min(media.ury, crop.ury));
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
