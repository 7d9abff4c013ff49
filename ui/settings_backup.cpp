/*
 * Keeps the bytes of files in memory so that Restore can undo later changes, and writes copies to
 * a temporary folder. Keep has to run before a file is changed.
 */
#include "ui/settings_backup.h"

#include <algorithm>

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

std::u16string BackupFolder() { return TempFolder() + u"Vorn/"; }

void WriteCopy(std::u16string_view path, std::string_view bytes) {
  // A failure here is ignored, since Restore works from the bytes in memory.
  if (CreateFolders(BackupFolder())) WriteFile(path, bytes, FileAccess::kOwnerOnly);
}

}  // namespace

std::u16string SettingsBackup::FreeCopyPath(std::u16string_view name) const {
  for (int number = 0;; ++number) {
    std::u16string path = NumberedPath(BackupFolder().append(name), number);
    // Only names used by this backup count as taken; a copy that another dialog left is
    // overwritten.
    if (std::ranges::count(pairs_, path, &BackupPair::copy) == 0) return path;
  }
}

void SettingsBackup::Keep(std::u16string_view path, std::u16string_view copy_name,
                          FileAccess access) {
  const auto is_this = [&](const BackupPair& pair) {
    return pair.source == path || IsSameFile(pair.source, path);
  };
  if (path.empty() || std::ranges::any_of(pairs_, is_this)) return;

  BackupPair pair{.source = std::u16string(path), .bytes = ReadFile(path), .access = access};
  if (pair.bytes) {
    pair.copy = FreeCopyPath(copy_name);
    // A file that exists but cannot be read is not recorded, because Restore would take the
    // missing bytes for a missing file and delete it.
    WriteCopy(pair.copy, *pair.bytes);
  } else if (GetFileInfo(path)) {
    return;
  }
  pairs_.push_back(std::move(pair));
}

void SettingsBackup::Amend(std::u16string_view path, std::u16string_view key,
                           std::u16string_view value) {
  const auto pair = std::ranges::find(pairs_, path, &BackupPair::source);
  if (pair == pairs_.end() || !pair->bytes) return;
  IniFile ini = IniFile::Parse(*pair->bytes);
  ini.SetString(u"General", key, value);
  pair->bytes = ini.Bytes();
  WriteCopy(pair->copy, *pair->bytes);
}

void SettingsBackup::Restore() {
  for (const auto& [source, copy, bytes, access] : pairs_) {
    if (!bytes) {
      if (IsFile(source)) RemoveFile(source);
    } else if (ReadFile(source) == bytes || WriteFile(source, *bytes, access)) {
      RemoveFile(copy);
    }
  }
  pairs_.clear();
}

}  // namespace ravelo
