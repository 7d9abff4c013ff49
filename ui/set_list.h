#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/set_record.h"
#include "ui/settings_backup.h"

namespace ravelo {

// The sets of one setting-set file, and all that the dialog does to them and to their files.
// Changes to a record stay in memory until SaveSets. Failures set the last error.
class SetList {
 public:
  using Text = std::u16string_view;

  // `default_ini` is the shipped setting-set file, beside the shipped lists.
  SetList(Text ini, Text default_ini);

  // Reads the file again; a failure changes nothing. A set without a document-information file is
  // given one, unless the file is read-only. Several processes may load one file at once.
  bool LoadSets();
  bool SaveSets() const;
  // What the last load had to refuse, a sentence each. The sets are loaded without it.
  const std::vector<std::u16string>& problems() const { return problems_; }

  const std::u16string& ini() const { return ini_; }
  int count() const { return static_cast<int>(sets_.size()); }
  // The nearest set to the index; null when there is none. It lives until it is deleted or the
  // list is loaded again.
  BatchSetData* GetSet(int index) const;
  std::u16string GetSetTitle(int index) const;
  bool HasTitle(Text title) const;

  // Appends a set that shares the lists of the first, which must exist.
  void AddSet(Text title);
  // Deletes the set's own files too, but none that another set or a default set names.
  void DeleteSet(int index);
  // Puts the shipped sets and lists in place of the user's. LoadSets shows the result.
  bool RestoreDefaults();

  // From BackupSettings on, RestoreBackup can undo every change to the files of the sets.
  void BackupSettings();
  void RestoreBackup();

  bool show_compatible_warning() const { return show_compatible_warning_; }
  // This is stored at once, and RestoreBackup does not undo it.
  void StopCompatibleWarning();

  std::u16string UserListPath(const ListKind& list) const;
  std::u16string DefaultListPath(const ListKind& list) const;

 private:
  bool CheckFilesExist() const;
  bool CheckWritable() const;
  // `ini` is the file as it was just read; what comes back names a file for each set.
  IniFile LoadWithDocumentInfoFiles(IniFile ini);
  // Creates the file; empty when that fails.
  std::u16string NewDocumentInfoPath();
  void RemoveSetFile(Text path);
  void KeepFilesOf(const BatchSetData& set);
  void Keep(Text path, FileAccess access = FileAccess::kUsual);

  std::u16string ini_;
  std::u16string default_ini_;
  std::vector<std::unique_ptr<BatchSetData>> sets_;
  std::vector<std::u16string> problems_;
  std::optional<SettingsBackup> backup_;
  bool show_compatible_warning_ = true;
};

}  // namespace ravelo
