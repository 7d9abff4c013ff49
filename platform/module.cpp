#include "platform/module.h"

#include <dlfcn.h>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace ravelo {

Module Module::Load(std::u16string_view path) {
  Module module;
  if (!path.starts_with(u'/')) return module;
  if (void* handle = dlopen(WideToUtf8(path).c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    module.handle_.reset(handle, dlclose);
  }
  return module;
}

void* Module::FindAddress(const char* name) const {
  return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

std::u16string LocateModule(std::u16string_view name) {
  const std::u16string beside_host = HostExecutableFolder().append(name);
  return IsFile(beside_host) ? beside_host : InstallFolder().append(name);
}

}  // namespace ravelo
