#include "platform/scoped_path.h"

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

ScopedPath MakeScratchFolder() {
  std::string path = WideToUtf8(TempFolder()) + "KbtXXXXXX";
  if (mkdtemp(path.data())) return ScopedPath(Utf8ToWide(path + '/'));
  FailWithErrno();
  return {};
}

}  // namespace ravelo
