// Whatever a package holds, checking it gives a path to draw from or a refusal, within the bounds
// that it sets for each part.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "companions/pellix/xps/package.h"

namespace {

// The check may leave a copy in the current folder, and libFuzzer's own paths may be relative. The
// folder is the process's own, and goes when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = std::filesystem::temp_directory_path() / "xps-package-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class InScratchFolder {
 public:
  InScratchFolder() : home_(std::filesystem::current_path()) {
    static const ScratchFolder folder;
    std::filesystem::current_path(folder.path());
  }
  ~InScratchFolder() { std::filesystem::current_path(home_); }

 private:
  std::filesystem::path home_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InScratchFolder scratch;
  std::ofstream("source.xps", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  try {
    const std::string path = ravelo::pellix::CheckedPackage("source.xps");
    if (path != "source.xps" && path != "plain.xps") std::abort();
  } catch (const std::runtime_error&) {
    return 0;  // A refusal is a sound answer.
  }
  return 0;
}
