// Invisible recognised text over a page.
#pragma once

#include <string>

#include "companions/pellix/scan/page_survey.h"
#include "companions/pellix/scan/work_share.h"

namespace ravelo::pellix {

// The resolution at which the page's text is best read.
double ReadingResolution(const PageSurvey& survey);

// What reading the page at that resolution takes.
PageLoad RecognitionLoad(const PageSurvey& survey, double dots_per_inch);

// Has Tesseract read a page, and returns the name of a PDF that holds only the text. It touches no
// PDF object, so it may run on any thread.
std::string RecognizePage(const std::string& pdf, int page_number, double dots_per_inch,
                          const std::string& language);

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
