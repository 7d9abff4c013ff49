// What the office helper does directly, without the printer driver. Any thread may call, also in
// the middle of a print job. A result is written whole or not at all; a failure sets the last error
// with its reason (kTimedOut when the time ran out, and the helper is then ended).
#pragma once

#include <string_view>

#include "platform/waiting.h"

namespace ravelo {

// Draws a WMF or EMF file, whatever its extension, stretched over an opaque white picture of that
// many pixels. What cannot be understood of the file is left out: the caller checks its header.
bool DrawMetafileToPng(std::u16string_view metafile, std::u16string_view png, int width, int height,
                       Duration timeout);

// Makes a PDF of a document of any type that can be printed, such as ".html", ".fodt" or ".txt", at
// a PDF version code of ravelo/settings.h. The PDF/A levels that a set offers give PDF/A; any
// other code that is no version gives PDF 1.4.
bool ExportDocumentToPdf(std::u16string_view document, std::u16string_view pdf, int version_code,
                         Duration timeout);

// Whether the file is a structured storage whose summary information is missing, or has none of
// last author, edit time, creation time, last save time and application name. False when in doubt.
bool LacksSummaryInformation(std::u16string_view file, Duration timeout);

}  // namespace ravelo
