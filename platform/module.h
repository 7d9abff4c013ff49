#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ravelo {

// A loaded shared library. Copies share it, and the last one unloads it.
class Module {
 public:
  Module() = default;

  // Tests false when loading failed. Only an absolute path is loaded, so that no library is ever
  // picked up from the current folder, and only a file that passes CheckModuleHead: one that is
  // empty, cut short or foreign counts as missing.
  static Module Load(std::u16string_view path);

  explicit operator bool() const { return handle_ != nullptr; }

  // The export of that name, or null when it or the module is missing: `Find<int(int)>("Name")`.
  template <typename Export>
  Export* Find(const char* name) const {
    return reinterpret_cast<Export*>(FindAddress(name));
  }

 private:
  void* FindAddress(const char* name) const;

  std::shared_ptr<void> handle_;
};

// The first bytes of a module file, at most `most` of them, and the file's size. Nothing when the
// path is not absolute or names no regular file that can be read. Leaves the last error alone.
struct ModuleFileStart {
  std::string bytes;
  uint64_t size;
};
std::optional<ModuleFileStart> ReadModuleFileStart(std::u16string_view path, size_t most);

// The path of a module beside the host executable, or else in the install folder.
std::u16string LocateModule(std::u16string_view name);

}  // namespace ravelo
