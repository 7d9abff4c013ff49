// Whatever a package holds, checking it gives a path to draw from or a refusal, within the bounds
// that it sets for each part.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "companions/pellix/xps/package.h"

namespace {

// The check may leave a copy in the current folder, and libFuzzer's own paths may be relative.
class InScratchFolder {
 public:
  InScratchFolder() : home_(std::filesystem::current_path()) {
    static const std::string folder = [] {
      std::string name = std::filesystem::temp_directory_path() / "xps-package-XXXXXX";
      if (!mkdtemp(name.data())) std::abort();
      return name;
    }();
    std::filesystem::current_path(folder);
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
