#pragma once

#include <optional>
#include <qpdf/PDFVersion.hh>
#include <string>

#include "host/pdf/document.h"

namespace ravelo::pdfhost {

struct WriteOptions {
  // A document that cannot be linearized, or only at a cost out of all proportion to its pages, is
  // written without.
  bool linearize = false;
  // Left out, these stay as the document has them.
  std::optional<PDFVersion> version;
  std::optional<bool> object_streams;
};

// Replaces the file whole or not at all. Stream data pass through as they are stored.
void WritePdf(Document& document, const std::u16string& path, WriteOptions options);

}  // namespace ravelo::pdfhost
