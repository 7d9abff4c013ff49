#pragma once

#include <functional>
#include <qpdf/Pipeline.hh>
#include <string_view>

#include "host/pdf/document.h"

namespace ravelo::pdfhost {

// Compresses what `write` produces into `out`.
void Deflate(Pipeline& out, const Spool::Writer& write);

// A new stream of these bytes, compressed unless they are too few to gain by it.
QPDFObjectHandle NewCompactStream(Document& document, std::string_view bytes);

}  // namespace ravelo::pdfhost
