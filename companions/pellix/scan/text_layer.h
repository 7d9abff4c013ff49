// Invisible recognised text over a page.
#pragma once

#include <optional>
#include <string>

#include "companions/pellix/scan/page_survey.h"
#include "companions/pellix/scan/work_share.h"

namespace ravelo::pellix {

// The resolution at which the page's text is best read.
double ReadingResolution(const PageSurvey& survey);

// What reading the page at that resolution takes.
PageLoad RecognitionLoad(const PageSurvey& survey, double dots_per_inch);

// The JPEG data of the page's scan, when they hold the pixels that drawing the page at that
// resolution would give: the page shows nothing but that picture, upright, from edge to edge, at
// that resolution, in gray or RGB as it was stored. It touches PDF objects, so only the thread that
// owns the document may call it.
std::optional<std::string> ScanAsDrawn(const PageSurvey& survey, double dots_per_inch);

// Has Tesseract read a page, and returns the name of a PDF that holds only the text. It reads the
// page's scan from ScanAsDrawn where there is one and it can be read, and the page drawn otherwise.
// It touches no PDF object, so it may run on any thread.
std::string RecognizePage(const std::string& pdf, int page_number, double dots_per_inch,
                          const std::string& language, const std::optional<std::string>& scan);

// Lays such texts over the pages of one document.
class TextLayers {
 public:
  // False when nothing was recognised.
  bool Add(const Object& page, const PageSurvey& survey, const std::string& text_pdf);

 private:
  // Every text comes with the same font; one copy serves them all.
  Object shared_resources_ = Object::newNull();
};

}  // namespace ravelo::pellix
