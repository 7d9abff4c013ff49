// The check of an office document's container, which unpacks what it holds: any bytes end it within
// its bounds, whole, damaged or too large.
#include <cstdint>
#include <string_view>

#include "companions/print/containers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ravelo::office::CheckContainer(bytes);
  ravelo::office::LacksSummary(bytes);
  return 0;
}
