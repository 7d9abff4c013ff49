/*
 * Creates uniquely named drafts and clears out abandoned ones. Jobs share a lock on the temporary
 * folder, and whoever gets it exclusively may empty the draft folder. A job must therefore enter
 * the folder before it makes drafts, and keep the descriptor while it needs them.
 */
#include "environment/temp_names.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

// The folder holds drafts and nothing else.
void RemoveDrafts(const std::string& folder) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                std::string_view bytes) {
  constexpr size_t kPrefixLength = 3;
  constexpr unsigned kNumbers = 0x10000;
  thread_local std::mt19937 random(std::random_device{}());

  std::u16string stem = DraftFolder();
  if (stem.empty()) return {};
  stem.append(CutText(prefix, kPrefixLength));
  const unsigned first = random() % kNumbers;
  for (unsigned i = 0; i < kNumbers; ++i) {
    // Numbers wrap round: if "R8FFFFF.pdf" is taken, "R8F0.pdf" is tried next.
    std::u16string path = stem + Utf8ToWide(fmt::format("{:X}", (first + i) % kNumbers));
    if (CreateNewFile(path.append(extension), bytes)) return path;
    // Only a taken name is worth another number; other errors end the search.
    if (GetLastError() != kFileExists) break;
  }
  return {};
}

Descriptor EnterTempFolder() {
  const std::string folder = WideToUtf8(TempFolder());
  Descriptor presence(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (flock(presence.get(), LOCK_EX | LOCK_NB) == 0) RemoveDrafts(WideToUtf8(DraftFolder()));
  // Turns an exclusive lock into a shared one, or waits while another job cleans up; a signal
  // restarts the wait.
  TEMP_FAILURE_RETRY(flock(presence.get(), LOCK_SH));
  return presence;
}

}  // namespace ravelo
