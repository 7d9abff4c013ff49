// Boxes and matrices, between fixed-point numbers and qpdf's, and where a page's content shows.
#pragma once

#include <cmath>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "ravelo/host/core.h"

namespace ravelo::pdfhost {

using Rectangle = QPDFObjectHandle::Rectangle;

// The box around nothing, which any union leaves behind.
inline const Rectangle kNowhere(INFINITY, INFINITY, -INFINITY, -INFINITY);

// Whether it has no area.
bool IsEmpty(const Rectangle& box);

// These take kNowhere, and give it where nothing is left.
Rectangle Union(const Rectangle& a, const Rectangle& b);
Rectangle Intersection(const Rectangle& a, const Rectangle& b);
Rectangle Widened(const Rectangle& box, double x, double y);
Rectangle Transformed(const Rectangle& box, const QPDFMatrix& matrix);

// The matrix that applies one and then the other.
QPDFMatrix Then(const QPDFMatrix& first, QPDFMatrix second);

// Rounds to the nearest value and saturates; not a number gives 0, and kNowhere all zeros.
ASFixed ToFixed(double value);
ASFixedRect ToFixed(const Rectangle& box);
ASFixedMatrix ToFixed(const QPDFMatrix& matrix);

double FromFixed(ASFixed value);
Rectangle FromFixed(const ASFixedRect& box);
QPDFMatrix FromFixed(const ASFixedMatrix& matrix);

// An integer where the value is whole, else a real number.
QPDFObjectHandle NewNumber(ASFixed value);
QPDFObjectHandle NewRectangle(const ASFixedRect& box);

// As viewers understand them, also where entries are inherited, missing or malformed.
Rectangle VisibleBox(const QPDFObjectHandle& page);
int Rotation(const QPDFObjectHandle& page);
QPDFMatrix DefaultMatrix(const QPDFObjectHandle& page);

}  // namespace ravelo::pdfhost
