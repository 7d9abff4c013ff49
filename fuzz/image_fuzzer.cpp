// Type detection and every reader, as a conversion calls them: a file of pages is walked whole
// first, and measured, before its pages are read.
#include <sys/mman.h>

#include "pdf/image/page_budget.h"
#include "pdf/image/page_size.h"
#include "pdf/image/row_class.h"
#include "pdf/image/transformer_factory.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ravelo {
namespace {

// Larger images find nothing new, and take the fuzzer's time and memory.
bool IsSmall(const ImagePage& page) { return uint64_t{page.width} * page.height <= 1 << 20; }

void UsePage(const ImageTransformer& reader) {
  const ImagePage& page = reader.page();
  ComputeImagePageSize(page.width, page.height, page.resolution);
  const KitImage& image = reader.image();
  if (image.height > 0) ClassifyImageRow(image.row(image.height - 1), image.width, image.bits);
}

void ReadAllPages(ImageTransformer& reader) {
  if (!reader.IsMultiPage()) {
    if (reader.ReadInfo() && IsSmall(reader.page()) && reader.Load()) UsePage(reader);
    return;
  }
  const size_t count = reader.GetPageCount();
  if (count == 0 || !CheckPagesFit(reader, count)) return;
  for (size_t i = 0; i < count; ++i) {
    if (!reader.IsPageWanted(i)) continue;
    if (!reader.ReadPageInfo(i) || !IsSmall(reader.page()) || !reader.LoadPage(i)) return;
    UsePage(reader);
  }
}

void Fuzz(std::string_view bytes) {
  const Descriptor file(memfd_create("image", MFD_CLOEXEC));
  WriteAll(file.get(), bytes);
  const auto reader = CreateTransformer(u"/proc/self/fd/" + IntToWString(file.get()));
  if (!reader) return;
  // Metafiles are read by another program.
  const ImageType type = reader->GetFileType();
  if (type != ImageType::kWmf && type != ImageType::kEmf && reader->Open()) ReadAllPages(*reader);
}

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ravelo::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
