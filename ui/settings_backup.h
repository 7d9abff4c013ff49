#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace ravelo {

// How some settings files stood before a dialog began to change them.
//
// Copies go into the folder "Vorn" of the temporary folder, where a person finds them after a
// crash or a hasty OK. Every dialog of the user writes there under the same names, so what is
// restored is the bytes that are kept here.
class SettingsBackup {
 public:
  // Remembers the file's bytes, or that there is no such file. The first call for a path counts.
  void Keep(std::u16string_view path, std::u16string_view copy_name,
            FileAccess access = FileAccess::kUsual);

  // Makes a change to a kept ini file's [General] section outlast Restore.
  void Amend(std::u16string_view path, std::u16string_view key, std::u16string_view value);

  // Puts back the files that changed and deletes the copies. A file that could not be read is left
  // alone, and the copy of one that cannot be written stays.
  void Restore();

 private:
  struct BackupPair {
    std::u16string source;
    std::u16string copy;
    std::optional<std::string> bytes;  // Nothing when the file did not exist.
    FileAccess access;
  };

  std::u16string FreeCopyPath(std::u16string_view name) const;

  std::vector<BackupPair> pairs_;
};

}  // namespace ravelo
