// Fixed-point numbers and matrices.
#include "host/pdf/geometry.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

ASFixed ASFloatToFixed(double value) { return ToFixed(value); }

double ASFixedToFloat(ASFixed value) { return FromFixed(value); }

// Then takes the two in the opposite order to the arguments.
ASFixedMatrix ASFixedMatrixConcat(ASFixedMatrix second, ASFixedMatrix first) {
  return ToFixed(Then(FromFixed(first), FromFixed(second)));
}

ASFixedMatrix ASFixedMatrixInvert(ASFixedMatrix matrix) {
  const QPDFMatrix m = FromFixed(matrix);
  const double determinant = m.a * m.d - m.b * m.c;
  // A matrix without an inverse, such as one that scales a side to nothing, gives all zeros and no
  // error.
  if (determinant == 0) return {};
  // Worked out in double and converted once at the end. Scaling by 2 with a shift of (10, 20) has
  // determinant 4 and gives scaling by 0.5 with a shift of (-5, -10).
  return ToFixed(QPDFMatrix(m.d / determinant, -m.b / determinant, -m.c / determinant,
                            m.a / determinant, (m.c * m.f - m.d * m.e) / determinant,
                            (m.b * m.e - m.a * m.f) / determinant));
}

// The result is the smallest upright rectangle around the transformed corners, so turning a
// rectangle by 45 degrees enlarges it.
ASFixedRect ASFixedMatrixTransformRect(ASFixedMatrix matrix, ASFixedRect rectangle) {
  return ToFixed(FromFixed(matrix).transformRectangle(FromFixed(rectangle)));
}

}  // namespace

void OfferFixedRoutines(Tables& tables) {
  RAVELO_OFFER(tables.acro_support, ASFloatToFixed);
  RAVELO_OFFER(tables.acro_support, ASFixedToFloat);
  RAVELO_OFFER(tables.acro_support, ASFixedMatrixConcat);
  RAVELO_OFFER(tables.acro_support, ASFixedMatrixInvert);
  RAVELO_OFFER(tables.acro_support, ASFixedMatrixTransformRect);
}

}  // namespace ravelo::pdfhost
