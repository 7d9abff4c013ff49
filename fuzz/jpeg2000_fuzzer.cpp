// The check of a JPEG 2000 file's headers, on bytes of any kind.
#include "imaging/kit_error.h"
#include "pdf/image/jpeg2000_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ravelo::CatchKitFailure([&] {
    ravelo::CheckJpeg2000({reinterpret_cast<const char*>(data), size});
    return true;
  });
  return 0;
}
