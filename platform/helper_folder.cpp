#include "platform/helper_folder.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

void Empty(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
    fs::remove_all(entry->path(), error);
  }
}

}  // namespace

HelperFolder::HelperFolder() {
  const std::u16string parent = StateFolder() + u"helpers/";
  for (int number = 1;; ++number) {
    const std::u16string folder = parent + IntToWString(number);
    if (!CreateFolders(folder)) return;
    path_ = WideToUtf8(folder);
    // Never through a link, which would have the contents of another folder removed.
    Descriptor lock(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (lock && flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      lock_ = std::move(lock);
      Empty(path_);
      return;
    }
    if (errno != EWOULDBLOCK) {
      FailWithErrno();
      return;
    }
  }
}

HelperFolder::~HelperFolder() {
  if (lock_ && getpid() == owner_) Empty(path_);
}

}  // namespace ravelo
