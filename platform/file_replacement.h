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
// nowhere, is replaced itself. Failures set the last error.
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
  std::string interim_name_;
  Descriptor file_;
  bool replaces_user_data_ = false;
};

}  // namespace ravelo
