// The walks through a source's page tree, bookmarks, fields, layers and name trees, in all ways of
// joining; and the count of what linearizing it would cost, when it is saved for fast web view.
#include <sys/mman.h>

#include "pdf/document/save.h"
#include "pdf/host/tables.h"
#include "pdf/merge/merge_list.h"
#include "pdf/package/package_builder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ravelo/pdf_host.h"
#include "ravelo/settings.h"

namespace ravelo {
namespace {

// The source clashes with itself in every name.
MergeList Twice(const std::u16string& path) {
  MergeList list;
  list.AddMergeFile(path);
  list.AddMergeFile(path);
  return list;
}

void Fuzz(std::string_view bytes) {
  host::Bind(*GetCoreTable());
  const Descriptor file(memfd_create("source", MFD_CLOEXEC));
  WriteAll(file.get(), bytes);
  const std::u16string path = u"/proc/self/fd/" + IntToWString(file.get());
  const PdfDocument cover = OpenPdfWithPasswordProcs(path);
  if (!cover) return;

  Twice(path).MergeFiles(nullptr, true);
  Twice(path).MergeFilesAsLayers("31", true, nullptr);
  PackageBuilder builder;
  builder.CollectPackageEntries(path);
  builder.SetPackageCoverDocument(cover.get());
  builder.BuildPdfPackage();

  const Descriptor saved(memfd_create("saved", MFD_CLOEXEC));
  SavePdfDocumentAs(cover.get(), u"/proc/self/fd/" + IntToWString(saved.get()), true, kPdf17);
}

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ravelo::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
