// Saving PDF documents. A document without pages is not written, and that counts as success. A
// failure sets the last error and leaves the file as it was.
#pragma once

#include <string>

#include "ravelo/host/core.h"

namespace ravelo {

// Into the document's own file, at its own version.
bool SavePdfDocument(PDDoc document);

// An empty path is the document's own file. The version is one of kPdf13 to kPdf20; any other
// counts as kPdf13.
bool SavePdfDocumentAs(PDDoc document, const std::u16string& path, bool optimize_for_web,
                       int version, bool must_not_exist = false);

// The codes of the PDF/A levels that a set offers. The dialog shows any other code that is no
// version (kPdfA1a, those below kPdfA3u, those above kPdf20) as PDF 1.4, and the driver takes it
// so.
bool IsPdfAVersion(int code);

// The same for any version code: a PDF/A code stands for the version that it is based on, and a
// code that is no version for PDF 1.4.
bool SavePdfAsCompatible(PDDoc document, const std::u16string& path, bool optimize_for_web,
                         int version);

// Whether a file that was saved optimized for the web came out so. The host writes a document
// without when it cannot be linearized, or only at a cost far beyond its pages.
bool IsLinearizedFile(const std::u16string& path);

}  // namespace ravelo
