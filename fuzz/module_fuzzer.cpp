// Any bytes may lie where a module is looked for, and the check never reads outside them.
#include <cstdint>

#include "platform/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ravelo::CheckModuleHead(bytes.substr(0, ravelo::kModuleHeadBytes), size);
  return 0;
}
