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
  // given one, unless the file is read-only. Several processes may load one file at once. A set is
  // a section that the count promises and the file holds.
  bool LoadSets();
  // Writes every set whole, in one order of keys, so that a later cut of the file can be told;
  // but a damaged set that nobody took over stays as it was read, and a value too long for its
  // field stays whole while it is not changed. Without a change to any set, the file is left alone.
  bool SaveSets() const;
  // What the last load had to refuse, a sentence each. The sets are loaded without it.
  const std::vector<std::u16string>& problems() const { return problems_; }

  const std::u16string& ini() const { return ini_; }
  int count() const { return static_cast<int>(sets_.size()); }
  // The nearest set to the index; null when there is none. It lives until it is deleted or the
  // list is loaded again. Its `Damaged` is not 0 while the set is as the load found it, cut off or
  // damaged: clearing it lets SaveSets write the set whole.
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
  // A set and where it came from.
  struct Entry {
    std::unique_ptr<BatchSetData> set;
    std::u16string section;  // Empty for a set that was added.
    BatchSetData as_read{};
    // Keys whose values did not fit their fields, which keep them while they are not changed.
    std::vector<std::pair<std::u16string, TextField>> overlong;
  };

  // Whether a set was added, deleted or changed since the load.
  bool IsChanged() const;
  // Writes the set in its section: whole, or as it was read while it is damaged.
  void StoreSet(IniFile& ini, int index) const;

  // `ini` is the file as it was just read; what comes back names a file for each set.
  IniFile LoadWithDocumentInfoFiles(IniFile ini);
  // Creates the file, trying numbers from `number` on; empty when that fails.
  std::u16string NewDocumentInfoPath(int& number);
  void RemoveSetFile(Text path);
  void KeepFilesOf(const BatchSetData& set);
  void Keep(Text path, FileAccess access = FileAccess::kUsual);

  std::u16string ini_;
  std::u16string default_ini_;
  std::vector<Entry> sets_;
  bool is_list_changed_ = false;  // Sets were added or deleted since the load.
  IniFile stored_;                // As the last load read it.
  std::vector<std::u16string> problems_;
  std::optional<SettingsBackup> backup_;
  bool show_compatible_warning_ = true;
};

}  // namespace ravelo
