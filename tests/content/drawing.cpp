/*
 * Builds small PDF files, draws text and forms on their pages through the host's tables, and
 * measures the result. The usual path is Sheet::Pdf, Open, NewText, FormOf, Place and Save, after
 * which a rendered picture goes to InkBox. Boxes from the host and from pictures are both brought
 * to points from the lower left corner, so that IsNear can compare them.
 */
#include "tests/content/drawing.h"

#include <cmath>
#include <span>

#include "pdf/document/save.h"
#include "ravelo/settings.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

std::string Sheet::Pdf() const {
  // These four objects come first, which is why the caller's own start at number 5. The strings
  // are pasted into open dictionaries, so `catalog`, `page` and `resources` must be keys with
  // their values, without << >> around them.
  std::vector<std::string> all = {
      "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
      "<< /Type /Pages /Count 1 /Kids [3 0 R] /MediaBox [0 0 200 200] /Resources << /Font << /F1 "
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> " +
          resources + " >> >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + page + " >>", StreamObject(content)};
  all.insert(all.end(), objects.begin(), objects.end());
  return PdfOfObjects(all);
}

PdfDocument Open(const std::string& path, const std::string& bytes) {
  Write(path, bytes);
  return OpenPdfWithPasswordProcs(Wide(path));
}

void Save(PDDoc document, const std::string& path) {
  // A failed assertion leaves this function alone; the calling test goes on, with the file missing
  // or stale.
  ASSERT_TRUE(SavePdfDocumentAs(document, Wide(path), false, kPdf17)) << LastError().detail;
}

ASFixedMatrix Shift(int x, int y) {
  return {kFixedOne, 0, 0, kFixedOne, x * kFixedOne, y * kFixedOne};
}

HostPdeObject NewText(PDDoc document, const Lettering& lettering) {
  ASInt32 count = 0;
  ASFixedRect box;
  const HostTextRuns runs(host::PDTextRunsCreate(
      host::PDDocGetCosDoc(document), lettering.text.data(), lettering.text.size(),
      host::ASAtomFromString(lettering.font), &count, &box));
  const HostPdeObject rgb(host::PDEColorSpaceCreateFromName(host::ASAtomFromString("DeviceRGB")));
  PDEGraphicState state = host::PDEDefaultGState();
  state.fillColorSpec = state.strokeColorSpec = {rgb.get(), {kFixedOne}};
  // A twentieth of the size, so 1 point at the default size of 20. It shows in the render modes
  // that stroke.
  state.lineWidth = lettering.size * kFixedOne / 20;
  const PDETextState text_state = {lettering.size * kFixedOne, lettering.render_mode};

  HostPdeObject text(host::PDETextCreate());
  ASFixedMatrix matrix = {.a = kFixedOne, .c = lettering.slant, .d = kFixedOne};
  // Each run takes as many of the next characters as its table holds, then the next run goes on
  // from there. With a Latin run before a Korean one, "A한B" takes two passes: A and 한 in the
  // first, B in the second.
  for (std::u16string_view rest = lettering.text; !rest.empty();) {
    const size_t length = rest.size();
    for (const TextRunRecord& run : std::span(runs.get(), count)) {
      const TextRunFontTable& table = run.tables[0];
      const std::u16string_view held(table.characters, table.count);
      std::string codes;
      int width = 0;
      for (size_t i = 0; !rest.empty() && (i = held.find(rest[0])) != held.npos;) {
        // Codes are two bytes long, the high byte first.
        codes += {static_cast<char>(table.codes[i] >> 8), static_cast<char>(table.codes[i])};
        width += table.widths[i];
        rest.remove_prefix(1);
      }
      const HostPdeObject font(host::PDEFontCreateFromCosObj(table.font));
      host::PDETextAdd(text.get(), codes.data(), codes.size(), font.get(), &state, &text_state,
                       matrix);
      // Widths are in thousandths of the font size: 500 at size 20 moves the next piece by 10
      // points.
      matrix.h += host::ASFloatToFixed(width * lettering.size / 1000.0);
    }
    // No run holds a character that no font draws, which is left out.
    if (rest.size() == length) rest.remove_prefix(1);
  }
  return text;
}

CosObject FormOf(PDDoc document, PDEElement element) {
  const HostPdeObject content(host::PDEContentCreate());
  host::PDEContentAddElem(content.get(), kPDEAfterLast, element);
  return host::PDEContentToCosObj(content.get(), host::PDEElementGetBBox(element),
                                  host::PDDocGetCosDoc(document));
}

void Place(PDDoc document, int page_index, ASInt32 where, CosObj form, ASFixedMatrix matrix) {
  const HostPage page(host::PDDocAcquirePage(document, page_index));
  const HostPdeObject element(host::PDEFormCreateFromCosObj(form, matrix));
  const HostPageContent content(host::PDPageAcquirePDEContent(page.get()));
  host::PDEContentAddElem(content.get(), where, element.get());
  // The element was added to the acquired content, and this call hands the changed content back to
  // the page.
  host::PDPageSetPDEContent(page.get(), content.get());
}

std::ostream& operator<<(std::ostream& stream, const Box& box) {
  return stream << '[' << box.left << ' ' << box.bottom << ' ' << box.right << ' ' << box.top
                << ']';
}

Box BoxOf(const ASFixedRect& box) {
  return {host::ASFixedToFloat(box.left), host::ASFixedToFloat(box.bottom),
          host::ASFixedToFloat(box.right), host::ASFixedToFloat(box.top)};
}

Box InkBox(const Picture& picture) {
  const Area ink = InkOf(picture);
  // Without this, a blank picture would give a box with bottom and top at the picture's height
  // instead of all zeros.
  if (ink == Area{}) return {};
  // Pixel rows count from the top and points from the bottom: in a picture 200 high, ink that ends
  // at row 120 has its bottom at 80.
  const double height = picture.height;
  return {static_cast<double>(ink.left), height - ink.bottom, static_cast<double>(ink.right),
          height - ink.top};
}

::testing::AssertionResult IsNear(const Box& a, const Box& b, double tolerance) {
  // Each edge is compared by itself, so boxes of equal size still fail when one is moved by more
  // than the tolerance.
  for (const auto edge : {&Box::left, &Box::bottom, &Box::right, &Box::top}) {
    if (std::abs(a.*edge - b.*edge) > tolerance) {
      return ::testing::AssertionFailure() << a << " is not near " << b;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ravelo::test
