/*
 * Builds merge lists from paths and saves a merged document as kResult, the file that the tests
 * then render and search.
 */
#pragma once

#include "pdf/document/save.h"
#include "pdf/merge/merge_list.h"
#include "ravelo/settings.h"
#include "tests/merge/samples.h"
#include "tests/support/hosted.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kResult[] = "out.pdf";

inline MergeList ListOf(const Strings& paths) {
  MergeList list;
  for (const std::string& path : paths) list.AddMergeFile(Wide(path));
  return list;
}

inline ::testing::AssertionResult SavesSoundly(const PdfDocument& document) {
  // Stopping here keeps a file left by an earlier save from being judged as this one's.
  if (!SavePdfDocumentAs(document.get(), Wide(kResult), false, kPdf17)) {
    return ::testing::AssertionFailure() << "there is no result";
  }
  return IsSoundPdf(kResult);
}

}  // namespace ravelo::test
