#include "companions/pellix/scan/text_layer.h"

#include <fmt/core.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <stdexcept>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/common/pictures.h"
#include "companions/pellix/pdf/content.h"
#include "companions/pellix/pdf/rendering.h"
#include "platform/files.h"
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

// A scan read as it is must have nearly the resolution that the page would be drawn at, so that
// Tesseract sees what it would see in the drawing. In points, and in parts of the resolution.
constexpr double kPlacementTolerance = 0.1;
constexpr double kResolutionTolerance = 0.01;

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

bool IsNear(double value, double wanted, double tolerance) {
  return std::abs(value - wanted) <= tolerance;
}

// The image's unit square lands on the page's box, neither turned, mirrored nor sheared.
bool CoversUpright(const PageSurvey& survey, const QPDFMatrix& placement) {
  const Object::Rectangle& box = survey.box;
  return placement.b == 0 && placement.c == 0 &&
         IsNear(placement.e, box.llx, kPlacementTolerance) &&
         IsNear(placement.f, box.lly, kPlacementTolerance) &&
         IsNear(placement.a, survey.width, kPlacementTolerance) &&
         IsNear(placement.d, survey.height, kPlacementTolerance);
}

// Samples of a JPEG that a viewer shows as they are decoded, with nothing around them.
int PlainJpegSamples(const Object& image) {
  const auto has = [&](const char* key) { return !Get(image, key).isNull(); };
  for (const char* key : {"/DecodeParms", "/Decode", "/Mask", "/SMask", "/OC", "/ImageMask"}) {
    if (has(key)) return 0;
  }
  Object filter = Get(image, "/Filter");
  if (filter.isArray() && filter.getArrayNItems() == 1) filter = At(filter, 0);
  if (NameOf(filter) != "/DCTDecode" || IntegerOf(Get(image, "/BitsPerComponent")) != 8) return 0;
  const std::string space = NameOf(Get(image, "/ColorSpace"));
  return space == "/DeviceGray" ? 1 : space == "/DeviceRGB" ? 3 : 0;
}

std::string ReadText(const std::string& picture, const std::string& title, double dots_per_inch,
                     const std::string& language) {
  // Mode 1 also reads pages that were scanned sideways. Pages run side by side, which is much
  // faster than Tesseract's own threads.
  const ProcessResult result =
      Run({.arguments = {"tesseract", picture, title, "-l", language, "--psm", "1", "--dpi",
                         fmt::format("{:.0f}", dots_per_inch), "-c", "textonly_pdf=1", "-c",
                         "tessedit_create_pdf=1"},
           .environment = {"OMP_THREAD_LIMIT=1"}});
  if (result.messages.find(fmt::format("Failed loading language '{}'", language)) !=
      std::string::npos) {
    throw std::runtime_error(fmt::format("the recognition language {} is not installed", language));
  }
  if (result.status != 0) return "";
  return title + ".pdf";
}

}  // namespace

std::optional<std::string> ScanAsDrawn(const PageSurvey& survey, double dots_per_inch) {
  const PlacedImage* scan = survey.Scan();
  if (!scan || survey.has_effects || survey.is_turned || !CoversUpright(survey, scan->placement)) {
    return std::nullopt;
  }
  Object image = scan->image;
  const int samples = PlainJpegSamples(image);
  const int width = IntegerOf(Get(image, "/Width"));
  const int height = IntegerOf(Get(image, "/Height"));
  const double tolerance = kResolutionTolerance * dots_per_inch;
  // More bytes than samples are no plain scan's, and not worth holding to write out again.
  const int64_t most_bytes = int64_t{width} * height * samples;
  if (samples == 0 || !IsNear(width * kPointsPerInch / scan->width, dots_per_inch, tolerance) ||
      !IsNear(height * kPointsPerInch / scan->height, dots_per_inch, tolerance) ||
      IntegerOf(Get(image, "/Length")) > most_bytes) {
    return std::nullopt;
  }
  const std::shared_ptr<Buffer> stored = image.getRawStreamData();
  std::string data(reinterpret_cast<const char*>(stored->getBuffer()), stored->getSize());
  const std::optional<PictureHeader> header = ReadPictureHeader(data);
  if (!header || header->format != IFF_JFIF_JPEG || header->width != width ||
      header->height != height || header->bits_per_sample != 8 ||
      header->samples_per_pixel != samples || static_cast<int64_t>(data.size()) > most_bytes) {
    return std::nullopt;
  }
  return data;
}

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
                          const std::string& language, const std::optional<std::string>& scan) {
  const std::string title = fmt::format("text-{}", page_number);
  if (scan) {
    const std::string picture = title + ".jpg";
    const ScopedPath picture_owner(Utf8ToWide(picture));
    if (!WriteFile(Utf8ToWide(picture), *scan)) ThrowLastError();
    // A damaged scan is drawn as well as it can be.
    if (std::string text = ReadText(picture, title, dots_per_inch, language); !text.empty()) {
      return text;
    }
  }
  const std::string picture = title + ".pgm";
  const ScopedPath picture_owner(Utf8ToWide(picture));
  RenderPage(pdf, page_number, dots_per_inch, picture);
  // A drawing is read as if at the best resolution, whatever it was drawn at; its text is fitted
  // to the page in any case.
  std::string text = ReadText(picture, title, kBestResolution, language);
  if (text.empty()) {
    throw std::runtime_error(fmt::format("text recognition failed on page {}", page_number));
  }
  return text;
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
