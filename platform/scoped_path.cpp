#include "platform/scoped_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {

ScopedPath::~ScopedPath() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(WideToUtf8(path_), ignored);
}

std::u16string DraftFolder() {
  const std::u16string folder = TempFolder() + u"drafts/";
  if (mkdir(WideToUtf8(folder).c_str(), S_IRWXU) == 0 || errno == EEXIST) return folder;
  FailWithErrno();
  return {};
}

ScopedPath MakeScratchFolder() {
  const std::u16string folder = DraftFolder();
  if (folder.empty()) return {};
  std::string path = WideToUtf8(folder) + "KbtXXXXXX";
  if (mkdtemp(path.data())) return ScopedPath(Utf8ToWide(path + '/'));
  FailWithErrno();
  return {};
}

}  // namespace ravelo
