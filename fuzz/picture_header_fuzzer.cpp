// Whatever the bytes, the header readers read within them, and a size they give is sound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "companions/pellix/common/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto header =
      ravelo::pellix::ReadPictureHeader({reinterpret_cast<const char*>(data), size});
  if (header && (header->width < 1 || header->height < 1 || header->frames < 1 ||
                 header->pixels() < header->width)) {
    std::abort();
  }
  return 0;
}
