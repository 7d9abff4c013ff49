/*
 * Gives each job a folder of its own under a shared draft folder, and deletes it with all its
 * contents when its ScopedPath goes. Both makers answer with an empty value on failure.
 */
#include "platform/scoped_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {

ScopedPath::~ScopedPath() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(WideToUtf8(path_), ignored);
}

std::u16string DraftFolder() {
  const std::u16string folder = TempFolder() + u"drafts";
  const std::string path = WideToUtf8(folder);
  // A folder that exists already is fine here; the check below decides whether it may be used.
  if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    FailWithErrno();
    return {};
  }
  // Its contents are removed without a look, so it must not lead anywhere else.
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
    SetLastError(kAccessDenied, path + ": the folder of drafts is not a folder of the user's own");
    return {};
  }
  return folder + u'/';
}

ScopedPath MakeScratchFolder() {
  const std::u16string folder = DraftFolder();
  if (folder.empty()) return {};
  // mkdtemp writes the unique name over the six X's, so the separator is added afterwards.
  std::string path = WideToUtf8(folder) + "KbtXXXXXX";
  if (mkdtemp(path.data())) return ScopedPath(Utf8ToWide(path + '/'));
  FailWithErrno();
  return {};
}

}  // namespace ravelo
