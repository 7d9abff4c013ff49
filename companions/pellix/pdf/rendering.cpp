/*
 * Draws PDF pages and single images to raw picture files with Ghostscript. RenderPage draws one
 * page of a PDF. An image is first put on a page of its own by WriteImagePdf, and RenderImage then
 * draws that PDF. Both ways of drawing go through Render, which judges a run by its exit status
 * and by the file it leaves.
 */
#include "companions/pellix/pdf/rendering.h"

#include <fmt/core.h>

#include <qpdf/QPDF.hh>
#include <stdexcept>

#include "companions/pellix/common/ghostscript.h"
#include "companions/pellix/common/helper.h"
#include "companions/pellix/pdf/document.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

// Returns what Ghostscript said; nothing unless a picture was written.
std::optional<std::string> Render(const char* device, const std::string& pdf,
                                  const std::string& output,
                                  const std::vector<std::string>& options) {
  const Descriptor source = OpenForReading(Utf8ToWide(pdf));
  if (!source) ThrowLastError();
  // A picture left by an earlier run would otherwise pass for the result of this one.
  RemoveFile(Utf8ToWide(output));
  ProcessResult result = Run(GhostscriptCommand(device, source, output, options));
  if (result.status != 0 || !IsFile(Utf8ToWide(output))) return std::nullopt;
  return std::move(result.messages);
}

}  // namespace

void RenderPage(const std::string& pdf, int page_number, double dots_per_inch,
                const std::string& output) {
  const auto rendered =
      Render("pgmraw", pdf, output,
             {fmt::format("-dFirstPage={}", page_number), fmt::format("-dLastPage={}", page_number),
              fmt::format("-r{:.3f}", dots_per_inch), "-dUseCropBox", "-dShowAnnots=false",
              "-dGraphicsAlphaBits=4"});
  if (!rendered) {
    throw std::runtime_error(fmt::format("page {} cannot be drawn", page_number));
  }
}

void WriteImagePdf(Object image, const std::string& pdf) {
  QPDF carrier;
  carrier.emptyPDF();
  // Entries are removed from a copy, so the caller's image keeps its masks. Without them each
  // sample is drawn, even those that a mask would hide.
  Object bare = image.copyStream();
  for (const char* key : {"/Mask", "/SMask", "/OC"}) bare.getDict().removeKey(key);

  const int width = IntegerOf(Get(image, "/Width"));
  const int height = IntegerOf(Get(image, "/Height"));
  // An image fills a unit square, which is scaled here to one point per pixel. An image of 300 by
  // 200 gets a page of 300 by 200 points, which at the 72 dots per inch of RenderImage gives 300
  // by 200 dots.
  Object content = carrier.newStream(fmt::format("{} 0 0 {} 0 0 cm /I Do", width, height));
  Object page = Object::parse(
      &carrier,
      fmt::format("<</Type/Page/MediaBox[0 0 {} {}]/Contents {}/Resources<</XObject<</I {}>>>>>>",
                  width, height, content.unparse(), carrier.copyForeignObject(bare).unparse()));
  carrier.addPage(carrier.makeIndirectObject(page), false);
  SavePdf(carrier, pdf);
}

bool RenderImage(const std::string& pdf, Shades shades, const std::string& output) {
  // Ghostscript leaves out what it cannot draw and succeeds all the same, but not in silence.
  return Render(shades == Shades::kGray ? "pgmraw" : "ppmraw", pdf, output,
                {"-r72", "-dPDFSTOPONERROR", "-dPDFSTOPONWARNING"}) == "";
}

}  // namespace ravelo::pellix
