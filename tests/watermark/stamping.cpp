/*
 * Builds small PDFs in memory, stamps them and saves the result for the tests to look at. PagesPdf
 * assembles the objects, and Stamp opens such a PDF, applies a watermark and hands the document to
 * Save. Watermarks come from Text, or from PageOf and Flag, which take their picture from a page
 * of a second PDF.
 */
#include "tests/watermark/stamping.h"

#include <fmt/core.h>

#include "pdf/document/save.h"
#include "ravelo/settings.h"

namespace ravelo::test {

std::string PagesPdf(const std::string& content, const std::vector<std::string>& page_entries,
                     const std::string& catalog_entries,
                     const std::vector<std::string>& extra_objects) {
  // An object's number is its index plus one, so the order here fixes the references 2 0 R and 3 0
  // R. The page tree stays empty until the kids are known.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>",
                                      "", StreamObject(content)};
  objects.insert(objects.end(), extra_objects.begin(), extra_objects.end());
  std::string kids;
  for (const std::string& entries : page_entries) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /Contents 3 0 R " + entries + " >>");
    // The size after the push is the number of the page just added: 4 for the first one without
    // extra objects.
    kids += fmt::format("{} 0 R ", objects.size());
  }
  objects[1] = fmt::format(
      "<< /Type /Pages /MediaBox [0 0 200 300] /Resources << >> /Count {} /Kids [{}] >>",
      page_entries.size(), kids);
  return PdfOfObjects(objects);
}

WatermarkHandle Stamping::Text(std::u16string_view text, double size) {
  WatermarkHandle handle = CreateWatermark(kTextWatermark);
  SetWatermarkText(handle, text);
  SetTextSize(handle, size);
  // Red is in the low byte.
  SetTextColor(handle, 0x0000FF);
  return handle;
}

WatermarkHandle Stamping::PageOf(const std::string& pdf, double width, double height) {
  // The watermark is given a raw pointer, so the fixture keeps the document open; the next call
  // replaces it.
  source_ = Open("source.pdf", pdf);
  WatermarkHandle handle = CreateWatermark(kImageWatermark);
  SetImageSourcePage(handle, source_.get(), 0);
  SetImageWidth(handle, width);
  SetImageHeight(handle, height);
  return handle;
}

WatermarkHandle Stamping::Flag(double width, double height) {
  return PageOf(PagesPdf("1 0 0 rg 50 60 40 20 re f 0 0 1 rg 50 70 20 10 re f"), width, height);
}

void Stamping::Stamp(const std::string& pdf, WatermarkHandle& watermark, int expected_result) {
  const PdfDocument document = Open("in.pdf", pdf);
  EXPECT_EQ(ApplyWatermark(document.get(), watermark, nullptr), expected_result)
      << LastError().detail;
  // The document is saved even when another result than success was expected.
  Save(document);
}

PdfDocument Stamping::Open(const std::string& name, const std::string& pdf) {
  Write(name, pdf);
  return OpenPdfWithPasswordProcs(Wide(name));
}

void Stamping::Save(const PdfDocument& document) {
  EXPECT_TRUE(SavePdfDocumentAs(document.get(), Wide(kOut), false, kPdf17));
  EXPECT_TRUE(IsSoundPdf(kOut));
}

}  // namespace ravelo::test
