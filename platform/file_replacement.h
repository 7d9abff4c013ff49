#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/files.h"

namespace ravelo {

// Writes a file beside its target and then renames it, so that the target is at all times the old
// file or the whole new one. Where the file system allows, the new file has no name until Commit,
// and not even a killed process leaves it behind. A target that is a symbolic link of the caller's
// own is followed, as it stands when the replacement begins; any other link, and one that leads
// nowhere, is replaced itself. On the way to the target's folder only links of the caller, of root
// and of the owner of the folder that holds them are followed, and the new file goes into the
// folder that was found so, whatever is done to its path meanwhile. Failures set the last error.
class FileReplacement {
 public:
  explicit FileReplacement(std::u16string_view target, FileAccess access = FileAccess::kUsual);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  explicit operator bool() const { return static_cast<bool>(file_); }
  int descriptor() const { return file_.get(); }

  bool Commit();

 private:
  bool Open(FileAccess access);
  bool TakeInterimName();

  std::string target_;
  Descriptor folder_;
  std::string name_;          // The target's name in its folder.
  std::string interim_name_;  // A name in the same folder, while the new file has one.
  Descriptor file_;
  bool replaces_user_data_ = false;
};

}  // namespace ravelo
