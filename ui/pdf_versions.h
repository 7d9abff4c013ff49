// The PDF versions that the setting-set dialog offers, in its order.
#pragma once

#include <algorithm>
#include <iterator>

#include "ravelo/settings.h"

namespace ravelo {

struct PdfVersionName {
  const char16_t* text;
  int code;
};

inline constexpr PdfVersionName PdfVersionNames[] = {
    {u"PDF/A-1b", kPdfA1b}, {u"PDF/A-2b", kPdfA2b}, {u"PDF/A-2u", kPdfA2u}, {u"PDF/A-3b", kPdfA3b},
    {u"PDF/A-3u", kPdfA3u}, {u"PDF 1.3", kPdf13},   {u"PDF 1.4", kPdf14},   {u"PDF 1.5", kPdf15},
    {u"PDF 1.6", kPdf16},   {u"PDF 1.7", kPdf17},   {u"PDF 2.0", kPdf20},
};

constexpr int PdfVersionFromIndex(int index) {
  return index >= 0 && index < std::ssize(PdfVersionNames) ? PdfVersionNames[index].code : kPdf20;
}

// A code that is not offered is shown as PDF 1.4.
constexpr int PdfVersionToIndex(int code) {
  const auto* found = std::ranges::find(PdfVersionNames, code, &PdfVersionName::code);
  return found == std::end(PdfVersionNames) ? PdfVersionToIndex(kPdf14)
                                            : static_cast<int>(found - PdfVersionNames);
}

}  // namespace ravelo
