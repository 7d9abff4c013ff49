// Whatever a package holds, checking it gives a path to draw from or a refusal, within the bounds
// that it sets for each part.
#include <archive.h>
#include <archive_entry.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Bytes that are no zip file stand for the parts of one: each begins with a line that names it,
// and may add "*" and a number of times that the rest of the part is repeated; a line "--" ends
// it. So a small input reaches the bounds of large parts, of every name and kind.
void WriteParts(std::string_view parts, const char* path) {
  constexpr size_t kMostBytes = 48 << 20;
  constexpr std::string_view kEnd = "\n--\n";
  archive* package = archive_write_new();
  archive_write_set_format_zip(package);
  archive_write_open_filename(package, path);
  for (size_t written = 0; !parts.empty();) {
    const std::string_view part = parts.substr(0, parts.find(kEnd));
    parts.remove_prefix(std::min(parts.size(), part.size() + kEnd.size()));
    const size_t line = std::min(part.find('\n'), part.size());
    std::string name(part.substr(0, line));
    const std::string_view body = part.substr(std::min(part.size(), line + 1));
    size_t times = 1;
    if (const size_t star = name.rfind('*'); star != name.npos) {
      times = strtoul(name.c_str() + star + 1, nullptr, 10);
      name.erase(star);
    }
    times = std::min(times, (kMostBytes - written) / std::max<size_t>(body.size(), 1));
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, body.size() * times);
    if (archive_write_header(package, entry) == ARCHIVE_OK) {
      for (size_t i = 0; i < times; ++i) archive_write_data(package, body.data(), body.size());
    }
    archive_entry_free(entry);
    written += body.size() * times;
  }
  archive_write_close(package);
  archive_write_free(package);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InScratchFolder scratch;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.starts_with("PK")) {
    std::ofstream("source.xps", std::ios::binary).write(bytes.data(), size);
  } else {
    WriteParts(bytes, "source.xps");
  }
  try {
    const std::string path = ravelo::pellix::CheckedPackage("source.xps");
    if (path != "source.xps" && path != "plain.xps") std::abort();
  } catch (const std::runtime_error&) {
    return 0;  // A refusal is a sound answer.
  }
  return 0;
}
