#include "companions/pellix/scan/text_layer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <stdexcept>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/pdf/content.h"
#include "companions/pellix/pdf/rendering.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr double kBestResolution = 300;
// In pixels.
constexpr double kLeastLongSide = 1500;
constexpr double kUsualLongSide = 5000;
constexpr double kMaxLongSide = 12000;

// Tesseract takes some 70 MB and 4 bytes a pixel for a page of text; the picture waits for it in
// the scratch folder. Ghostscript, which draws the picture first, takes less.
constexpr uint64_t kRecognitionMemory = 128 * kMegabyte;
constexpr double kRecognitionBytesPerPixel = 8;

std::string Repeated(const char* text, int count) {
  std::string repeated;
  while (count-- > 0) repeated += text;
  return repeated;
}

// Names the form in resources that no other page shares.
std::string AddToResources(QPDFPageObjectHelper& page, const Object& form) {
  const auto own_copy = [](Object shared) {
    return shared.isDictionary() ? shared.shallowCopy() : Object::newDictionary();
  };
  Object resources = page.getObjectHandle().replaceKeyAndGetNew(
      "/Resources", own_copy(page.getAttribute("/Resources", false)));
  int suffix = 1;
  std::string name = resources.getUniqueResourceName("/Text", suffix);
  resources.replaceKeyAndGetNew("/XObject", own_copy(Get(resources, "/XObject")))
      .replaceKey(name, form);
  return name;
}

}  // namespace

double ReadingResolution(const PageSurvey& survey) {
  const double inches = std::max({survey.width, survey.height, 1.0}) / kPointsPerInch;
  double wanted = kUsualLongSide / inches;
  // A scan is read pixel for pixel, however large its page says it is. A tiny one is enlarged.
  if (const PlacedImage* scan = survey.Scan(); scan && scan->DotsPerInch() > 0) {
    wanted = scan->DotsPerInch() * std::ceil(kLeastLongSide / (scan->DotsPerInch() * inches));
  }
  return std::min({kBestResolution, kMaxLongSide / inches, wanted});
}

PageLoad RecognitionLoad(const PageSurvey& survey, double dots_per_inch) {
  const double pixels = survey.width * survey.height * std::pow(dots_per_inch / kPointsPerInch, 2);
  return {.memory = kRecognitionMemory + static_cast<uint64_t>(pixels * kRecognitionBytesPerPixel),
          .address_space = kThreadAddressSpace};
}

std::string RecognizePage(const std::string& pdf, int page_number, double dots_per_inch,
                          const std::string& language) {
  const std::string title = fmt::format("text-{}", page_number);
  const std::string picture = title + ".pgm";
  const ScopedPath picture_owner(Utf8ToWide(picture));
  RenderPage(pdf, page_number, dots_per_inch, picture);

  // Mode 1 also reads pages that were scanned sideways. Pages run side by side, which is much
  // faster than Tesseract's own threads.
  const ProcessResult result =
      Run({.arguments = {"tesseract", picture, title, "-l", language, "--psm", "1", "--dpi",
                         fmt::format("{}", kBestResolution), "-c", "textonly_pdf=1", "-c",
                         "tessedit_create_pdf=1"},
           .environment = {"OMP_THREAD_LIMIT=1"}});
  if (result.messages.find(fmt::format("Failed loading language '{}'", language)) !=
      std::string::npos) {
    throw std::runtime_error(fmt::format("the recognition language {} is not installed", language));
  }
  if (result.status != 0) {
    throw std::runtime_error(fmt::format("text recognition failed on page {}", page_number));
  }
  return title + ".pdf";
}

bool TextLayers::Add(const Object& page, const PageSurvey& survey, const std::string& text_pdf) {
  QPDF recognized;
  recognized.setImmediateCopyFrom(true);
  recognized.processFile(text_pdf.c_str());
  Object text = recognized.getAllPages().at(0);
  if (!SurveyPage(text).has_text) return false;

  QPDF& pdf = page.getQPDF();
  if (shared_resources_.isNull()) {
    shared_resources_ =
        pdf.copyForeignObject(recognized.makeIndirectObject(Get(text, "/Resources")));
  }
  const Object form =
      NewStream(pdf,
                fmt::format("/Type/XObject/Subtype/Form/BBox {}/Resources {}",
                            Get(text, "/MediaBox").unparseResolved(), shared_resources_.unparse()),
                ContentOf(text));

  QPDFPageObjectHelper helper(page);
  const std::string placement = helper.placeFormXObject(
      form, AddToResources(helper, form), helper.getCropBox().getArrayAsRectangle(),
      /*invert_transformations=*/true, /*allow_shrink=*/true, /*allow_expand=*/true);
  // Whatever state the content leaves, the text is placed in the one that the page starts with.
  helper.addPageContents(pdf.newStream(Repeated("q\n", 1 + survey.stray_restores)), true);
  helper.addPageContents(pdf.newStream(Repeated("\nQ", 1 + survey.open_states) + '\n' + placement),
                         false);
  return true;
}

}  // namespace ravelo::pellix
