// Files kept inside a resource module, which cmake/resource_module.cmake builds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

// The module keeps its files in this section: a 64-bit count, that many entries of a type
// (zero-padded), an id, and the offset and size of the bytes, counted from the section's start,
// and then the bytes themselves. Numbers are in the module's byte order, which is this machine's.
inline constexpr std::string_view kResourceSection = ".ravelo_resources";
inline constexpr size_t kResourceTypeBytes = 16;

// A resource module, read as data: nothing in it is run. One that is empty, cut short, foreign or
// larger than any real one does not load, as if it were missing. Copies share it.
class ResourceModule {
 public:
  ResourceModule() = default;

  static ResourceModule Load(std::u16string_view path);
  // The same from the whole file's bytes.
  static ResourceModule Parse(std::string bytes);

  explicit operator bool() const { return file_ != nullptr; }

  // The resource's bytes, which live as long as a copy of the module; empty when either is missing.
  std::string_view Find(std::string_view type, int id) const;

 private:
  struct Entry {
    std::string_view type;
    int64_t id;
    std::string_view bytes;
  };
  struct File {
    std::string bytes;
    std::vector<Entry> entries;
  };

  std::shared_ptr<const File> file_;
};

}  // namespace ravelo
