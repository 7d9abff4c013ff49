// Any bytes are a page: its content, and after a "~" its resources. In those, "4 0 R" is a form
// with the same content and "5 0 R" a hidden layer. The page is measured, and copied without that
// layer.
#include <sys/mman.h>

#include <cstdint>

#include "pdf/document/open.h"
#include "pdf/watermark/page_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ravelo/pdf_host.h"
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

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ravelo;
  host::Bind(*GetCoreTable());
  const PdfDocument source = OpenPage(std::string(reinterpret_cast<const char*>(data), size));
  if (!source) return 0;
  const PdfDocument target(host::PDDocCreate());
  CopyPageToForm(target.get(), source.get(), 0, true);
  return 0;
}
