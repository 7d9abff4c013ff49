// Any bytes may lie where a module is looked for: the checks never read outside them, and a
// resource that is found lies within them.
#include <cstdint>
#include <cstdlib>

#include "platform/module_file.h"
#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ravelo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool sound = CheckModuleHead(bytes.substr(0, kModuleHeadBytes), bytes.size());
  if (!FindModuleSection(bytes, ".dynamic").empty() && !sound) std::abort();

  const ResourceModule module = ResourceModule::Parse(std::string(bytes));
  if (module && !sound) std::abort();
  for (const char* type : {"STRINGS", "DIALOG", "PNG"}) {
    for (const int id : {1, 108, 158}) {
      const std::string_view found = module.Find(type, id);
      if (!found.empty() && bytes.find(found) == std::string_view::npos) std::abort();
    }
  }
  return 0;
}
