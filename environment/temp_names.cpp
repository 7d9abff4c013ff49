#include "environment/temp_names.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <fnmatch.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

// The folder also holds results and backups, which must stay.
bool IsDraft(const fs::directory_entry& entry) {
  std::error_code gone;
  const char* pattern = entry.is_directory(gone) ? "Kbt??????" : "@(Kbt|R8F)+([0-9A-F]).@(pdf|ini)";
  return fnmatch(pattern, entry.path().filename().c_str(), FNM_EXTMATCH) == 0;
}

void RemoveDrafts(const std::string& folder) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    if (IsDraft(entry)) fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                std::string_view bytes) {
  constexpr size_t kPrefixLength = 3;
  constexpr unsigned kNumbers = 0x10000;
  thread_local std::mt19937 random(std::random_device{}());

  const std::u16string stem = TempFolder().append(CutText(prefix, kPrefixLength));
  const unsigned first = random() % kNumbers;
  for (unsigned i = 0; i < kNumbers; ++i) {
    std::u16string path = stem + Utf8ToWide(fmt::format("{:X}", (first + i) % kNumbers));
    if (CreateNewFile(path.append(extension), bytes)) return path;
    if (GetLastError() != kFileExists) break;
  }
  return {};
}

Descriptor EnterTempFolder() {
  const std::string folder = WideToUtf8(TempFolder());
  Descriptor presence(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (flock(presence.get(), LOCK_EX | LOCK_NB) == 0) RemoveDrafts(folder);
  TEMP_FAILURE_RETRY(flock(presence.get(), LOCK_SH));
  return presence;
}

}  // namespace ravelo
