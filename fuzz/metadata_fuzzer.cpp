// Any bytes are a document's metadata packet, stored as they are. A first byte below 16 pads the
// rest with 2 to the power of that byte of blanks, and 16 with more than the largest packet that is
// read; such a packet is stored deflated. The document's information is set, it is stamped, its
// information is stripped, and it is saved after each.
#include <sys/mman.h>

#include <cstdint>

#include "pdf/document/document_info.h"
#include "pdf/document/open.h"
#include "pdf/document/save.h"
#include "pdf/watermark/watermark_interface.h"
#include "platform/files.h"
#include "platform/scoped_path.h"
#include "platform/text.h"
#include "ravelo/pdf_host.h"
#include "ravelo/settings.h"
#include "tests/support/sample_pdf.h"

namespace ravelo {
namespace {

constexpr uint8_t kBombPadding = 16;
constexpr size_t kBombBlanks = 17 << 20;

std::string MetadataObject(std::string_view bytes) {
  const uint8_t padding = bytes.empty() ? UINT8_MAX : static_cast<uint8_t>(bytes[0]);
  if (padding > kBombPadding) {
    return test::StreamObject(std::string(bytes), "/Type /Metadata /Subtype /XML");
  }
  std::string packet(bytes.substr(1));
  packet.append(padding == kBombPadding ? kBombBlanks : size_t{1} << padding, ' ');
  return test::StreamObject(test::Deflated(packet), "/Type /Metadata /Filter /FlateDecode");
}

PdfDocument OpenDescribed(std::string_view bytes) {
  const Descriptor file(memfd_create("described", MFD_CLOEXEC));
  WriteAll(file.get(), test::PdfOfObjects({
                           "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>",
                           "<< /Type /Pages /Count 1 /Kids [3 0 R] /MediaBox [0 0 200 200] >>",
                           "<< /Type /Page /Parent 2 0 R >>",
                           MetadataObject(bytes),
                       }));
  return OpenPdfWithPasswordProcs(u"/proc/self/fd/" + IntToWString(file.get()));
}

void Fuzz(std::string_view bytes) {
  host::Bind(*GetCoreTable());
  const PdfDocument document = OpenDescribed(bytes);
  if (!document) return;
  const ScopedPath folder = MakeScratchFolder();
  const std::u16string result = folder.path() + u"result.pdf";

  DocumentInfo info;
  info.Title = u"Title";
  info.custom_entries = {{u"Custom", u"value"}};
  ApplyDocumentInfo(info, document.get());
  SavePdfDocumentAs(document.get(), result, false, kPdf17);

  WatermarkHandle stamp = CreateWatermark(kImageWatermark);
  SetImageSourcePage(stamp, document.get(), 0);
  ApplyWatermark(document.get(), stamp, nullptr);
  SavePdfDocumentAs(document.get(), result, true, kPdf17);

  const DocumentInfo strip = {.bDoNotAddDocuInfo = true};
  ApplyDocumentInfo(strip, document.get());
  SavePdfDocumentAs(document.get(), result, false, kPdf14);
}

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ravelo::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
