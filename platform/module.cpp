#include "platform/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/module_file.h"
#include "platform/text.h"

namespace ravelo {

std::optional<ModuleFileStart> ReadModuleFileStart(std::u16string_view path, size_t most) {
  if (!path.starts_with(u'/')) return std::nullopt;
  // Not through OpenForReading: a module that is missing leaves the last error alone.
  const Descriptor file(open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

  ModuleFileStart start{std::string(std::min<uint64_t>(status.st_size, most), '\0'),
                        static_cast<uint64_t>(status.st_size)};
  size_t size = 0;
  while (size < start.bytes.size()) {
    const ssize_t got = TEMP_FAILURE_RETRY(
        pread(file.get(), start.bytes.data() + size, start.bytes.size() - size, size));
    if (got <= 0) return std::nullopt;
    size += got;
  }
  return start;
}

Module Module::Load(std::u16string_view path) {
  Module module;
  // The file may still change before the loader opens it; this stops a damaged one that lies there.
  const std::optional<ModuleFileStart> start = ReadModuleFileStart(path, kModuleHeadBytes);
  if (!start || !CheckModuleHead(start->bytes, start->size)) return module;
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
