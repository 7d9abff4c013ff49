#pragma once

#include <qpdf/Pipeline.hh>
#include <string_view>

#include "host/pdf/document.h"

namespace ravelo::pdfhost {

// Writes the bytes compressed, without finishing the pipeline.
void Deflate(Pipeline& out, std::string_view bytes);

// A new stream of these bytes, compressed unless they are too few to gain by it.
QPDFObjectHandle NewCompactStream(Document& document, std::string_view bytes);

}  // namespace ravelo::pdfhost
