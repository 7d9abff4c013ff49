// Between the interface's fixed-point numbers and qpdf's, and where a page's content shows.
#pragma once

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "ravelo/host/core.h"

namespace ravelo::pdfhost {

using Rectangle = QPDFObjectHandle::Rectangle;

// Rounds to the nearest value and saturates; not a number gives 0.
ASFixed ToFixed(double value);
ASFixedRect ToFixed(const Rectangle& box);
ASFixedMatrix ToFixed(const QPDFMatrix& matrix);

double FromFixed(ASFixed value);
Rectangle FromFixed(const ASFixedRect& box);

// An integer where the value is whole, else a real number.
QPDFObjectHandle NewNumber(ASFixed value);

// As viewers understand them, also where entries are inherited, missing or malformed.
Rectangle VisibleBox(const QPDFObjectHandle& page);
int Rotation(const QPDFObjectHandle& page);
QPDFMatrix DefaultMatrix(const QPDFObjectHandle& page);

}  // namespace ravelo::pdfhost
