#include "pdf/image/page_budget.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/last_error.h"
#include "ravelo/errors.h"

namespace ravelo {

bool CheckPagesFit(ImageTransformer& reader, size_t count) {
  constexpr uint64_t kGigabyte = 1 << 30;
  const uint64_t most =
      std::max(kMostDecodedBytes, kDecodedBytesPerFileByte * reader.file_bytes().size());
  uint64_t decoded = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!reader.IsPageWanted(i)) continue;
    if (!reader.ReadPageInfo(i)) return false;
    const ImagePage& page = reader.page();
    decoded += (uint64_t{page.width} * page.loaded_bits + 7) / 8 * page.height;
    if (decoded > most) {
      return Fail(IMG_E_KIT_NO_MEMORY,
                  fmt::format("its pages are too large together (more than {} GB of pixels)",
                              (most + kGigabyte - 1) / kGigabyte));
    }
  }
  return true;
}

}  // namespace ravelo
