// Any bytes are a page: its content, and after a "~" its resources. In those, "4 0 R" is a form
// with the same content and "5 0 R" a hidden layer. The page is measured, and copied without that
// layer; then it is stamped, as the content leaves it, and saved.
#include <sys/mman.h>

#include <cstdint>

#include "pdf/document/open.h"
#include "pdf/document/save.h"
#include "pdf/host/cos.h"
#include "pdf/host/guarded_call.h"
#include "pdf/host/handles.h"
#include "pdf/watermark/page_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ravelo/pdf_host.h"
#include "ravelo/settings.h"
#include "tests/support/sample_pdf.h"

namespace ravelo {
namespace {

constexpr char kUsualResources[] = R"(/XObject << /X 4 0 R >> /Properties << /L 5 0 R >>
  /Font << /F << /FirstChar 32 /Widths [250 500] >>
           /C << /Encoding /Identity-V /DescendantFonts [<< /W [1 [9] 5 99 700] >>] >> >>)";

PdfDocument OpenPage(const std::string& bytes) {
  const size_t mark = bytes.find('~');
  const std::string resources = mark == bytes.npos ? kUsualResources : bytes.substr(mark + 1);
  const Descriptor file(memfd_create("page", 0));
  WriteAll(file.get(),
           test::PdfOfObjects({
               "<< /Type /Catalog /Pages 2 0 R /OCProperties << /D << /OFF [5 0 R] >> >> >>",
               "<< /Type /Pages /Count 1 /Kids [3 0 R] /MediaBox [0 0 200 200] >>",
               "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources 6 0 R >>",
               test::StreamObject(bytes.substr(0, mark), "/Subtype /Form /BBox [0 0 99 99]"),
               "<< /Type /OCG >>",
               "<< " + resources + " >>",
           }));
  return OpenPdfWithPasswordProcs(u"/proc/self/fd/" + IntToWString(file.get()));
}

// A stamp after what the page leaves open, saved and read again.
void Stamp(PDDoc document) {
  const CosDocument cos(document);
  const CosObject side = cos.NewInteger(9);
  const CosObject form = cos.NewStream(
      "0 0 9 9 re f",
      cos.NewDict({{"Subtype", cos.NewName("Form")},
                   {"BBox", cos.NewArray({cos.NewInteger(0), cos.NewInteger(0), side, side})}}));
  const HostPage page(host::PDDocAcquirePage(document, 0));
  const HostPageContent content(host::PDPageAcquirePDEContent(page.get()));
  const HostPdeObject element(
      host::PDEFormCreateFromCosObj(form, {kFixedOne, 0, 0, kFixedOne, 0, 0}));
  host::PDEContentAddElem(content.get(), kPDEAfterLast, element.get());
  host::PDPageSetPDEContent(page.get(), content.get());
  const Descriptor file(memfd_create("stamped", 0));
  const std::u16string path = u"/proc/self/fd/" + IntToWString(file.get());
  if (SavePdfDocumentAs(document, path, false, kPdf17)) OpenPdfWithPasswordProcs(path);
}

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ravelo;
  host::Bind(*GetCoreTable());
  const PdfDocument source = OpenPage(std::string(reinterpret_cast<const char*>(data), size));
  if (!source) return 0;
  const PdfDocument target(host::PDDocCreate());
  CopyPageToForm(target.get(), source.get(), 0, true);
  try {
    Stamp(source.get());
  } catch (const HostError&) {
    return 0;  // A document may refuse the stamp (no object number left, say); that is reported.
  }
  return 0;
}
