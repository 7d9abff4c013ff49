/*
 * Loads the setting sets of an ini file into records in memory, lets callers edit, add and delete
 * them, and writes them back. LoadSets comes first: it fills `sets_`, each entry pairing the
 * editable record with the one that was read, and keeps the file's content in `stored_`. SaveSets
 * compares the pairs, then reads the file afresh under a folder lock and stores the records in it
 * by position. Document-information files are created and deleted at once, not at the save, so the
 * methods pass a path to Keep before they touch its file. Keep does nothing until BackupSettings
 * has run, and that needs loaded sets.
 */
#include "ui/set_list.h"

#include <algorithm>

#include "platform/last_error.h"
#include "platform/list_files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kGeneral[] = u"General";
constexpr char16_t kWarningKey[] = u"ShowCompatibleWarning";
constexpr char16_t kDocumentInfoKey[] = u"DocumentInfoIni";

// A host may keep its destination settings in the setting-set file. Each has its default.
constexpr std::pair<const char16_t*, const char16_t*> kDestinationKeys[] = {
    {u"NamingMode", u"0"},    {u"SaveFolder", u""},      {u"FileExistRule", u"0"},
    {u"bMailDelivery", u"0"}, {u"bViewResultPDF", u"0"},
};

// A set that the count promises and the file lacks is no set: it has no title, nor anything else.
std::vector<std::u16string> SetSections(const IniFile& ini, int count_when_missing = 0) {
  // Without a Count key the caller's default decides: with 0 there are no sets, with 1 the first
  // section still counts if the file holds it.
  std::vector<std::u16string> sections =
      CountedSections(ini, ini.GetInt(kGeneral, u"Count", count_when_missing));
  std::erase_if(sections, [&](const std::u16string& section) { return !ini.HasSection(section); });
  return sections;
}

// The files that belong to one set each.
std::vector<std::u16string> OwnFiles(const IniFile& ini) {
  std::vector<std::u16string> paths;
  for (const std::u16string& section : SetSections(ini, 1)) {
    paths.push_back(ini.GetString(section, kDocumentInfoKey));
    paths.push_back(ini.GetString(section, u"WordSettingIni"));
  }
  return paths;
}

// The lists count as well as the set's own files, so a file that one set owns and another uses as
// a list is still found to be in use.
bool Names(const BatchSetData& set, std::u16string_view path) {
  const auto is_it = [&](const auto& field) { return IsSameFile(FieldText(field), path); };
  return is_it(set.DocumentInfoIni) || is_it(set.WordSettingIni) ||
         std::ranges::any_of(kListKinds, [&](auto* list) { return is_it(set.*list->path); });
}

}  // namespace

SetList::SetList(Text ini, Text default_ini)
    : ini_(AbsolutePath(ini)), default_ini_(AbsolutePath(default_ini)) {}

// A file too large to be read would load as one without sets, and be saved as one.
bool SetList::CheckFilesExist() const {
  if (!OpenForReading(ini_)) return false;
  if (const std::optional<FileInfo> info = GetFileInfo(ini_);
      info && info->size > IniFile::kLargestFile) {
    // The shift by 20 turns bytes into whole megabytes for the message.
    return Fail(kBufferOverflow, "the file is larger than " +
                                     std::to_string(IniFile::kLargestFile >> 20) +
                                     " MB, too large for setting sets");
  }
  return IsFile(default_ini_) || Fail(kFileNotFound, "the default setting sets are missing");
}

bool SetList::CheckWritable() const {
  return CanReplace(ini_) || Fail(kAccessDenied, "the file is read-only");
}

bool SetList::LoadSets() {
  if (!CheckFilesExist()) return false;
  std::vector<std::u16string> problems;
  // Before a new document-information file is named, which would write the file anew.
  const IniFile stored = IniFile::Load(ini_);
  std::vector<std::u16string> damaged;
  for (const std::u16string& section : SetSections(stored)) {
    if (const std::optional<std::u16string> damage = FindDamage(stored, section)) {
      problems.push_back(FormatText(u"%s, set \"%s\": %s, so the set is not used",
                                    {ini_, stored.GetString(section, u"Title"), *damage}));
      damaged.push_back(section);
    }
  }
  const auto is_damaged = [&](Text section) {
    return std::ranges::any_of(damaged, [&](Text each) { return EqualsIgnoreCase(each, section); });
  };
  // Writing the file anew would give a cut line its line break, and the damage would be lost.
  const IniFile ini = damaged.empty() ? LoadWithDocumentInfoFiles(stored) : stored;
  // The new list grows in a local and replaces `sets_` only at the end. Pointers that GetSet
  // returned earlier are invalid from then on.
  std::vector<Entry> sets;
  for (const std::u16string& section : SetSections(ini)) {
    Entry entry{.section = section};
    const auto refuse = [&](std::u16string_view key, TextField field) {
      // StoreSet needs this pair to put the full value back, since the record holds only a cut
      // title or an empty path.
      entry.overlong.emplace_back(key, field);
      const std::u16string title = ini.GetString(section, u"Title");
      if (field == &BatchSetData::Title) {
        problems.push_back(FormatText(
            u"%s, set \"%s\": the title is longer than %d characters, so the set shows only its "
            u"beginning",
            {ini_, CutText(title, kMaxPath - 1), IntToWString(kMaxPath - 1)}));
        return;
      }
      problems.push_back(FormatText(
          u"%s, set \"%s\": the path %s is longer than %d characters, so the set goes without it",
          {ini_, title, key, IntToWString(kMaxPath - 1)}));
    };
    // `as_read` must be complete, with its Damaged flag, before it is copied into `set`. A flag
    // that was set in one of them only would make IsChanged report a change right after the load.
    entry.as_read = ReadSet(ini, section, refuse);
    entry.as_read.Damaged = is_damaged(section);
    entry.set = std::make_unique<BatchSetData>(entry.as_read);
    // A reload while a backup is active may bring in sets that name other files, and these join
    // the backup here. Files that it already holds keep their first state.
    KeepFilesOf(entry.as_read);
    sets.push_back(std::move(entry));
  }
  sets_ = std::move(sets);
  is_list_changed_ = false;
  stored_ = ini;
  problems_ = std::move(problems);
  show_compatible_warning_ = ini.GetInt(kGeneral, kWarningKey, 1) > 0;
  return true;
}

IniFile SetList::LoadWithDocumentInfoFiles(IniFile ini) {
  const auto lacks_file = [&](Text section) {
    return ini.GetString(section, kDocumentInfoKey).empty();
  };
  // This first look takes no lock, so a load that has nothing to add neither waits nor writes.
  if (std::ranges::none_of(SetSections(ini), lacks_file) || !CanReplace(ini_)) return ini;

  const Descriptor lock = LockFolder(GetFolder(ini_));
  // Another process may have named the files between the first look and the lock, so the file is
  // read again and each section is tested again.
  ini = IniFile::Load(ini_);
  std::vector<std::u16string> created;
  // The numbers below the last one given out are taken.
  int number = 1;
  for (const std::u16string& section : SetSections(ini)) {
    if (!lacks_file(section)) continue;
    std::u16string path = NewDocumentInfoPath(number);
    // Sets that got a file before this point are still saved; the rest stay without one.
    if (path.empty()) break;
    ini.SetString(section, kDocumentInfoKey, path);
    // This makes the flag explicit without changing its value. WrittenPrefix disregards the two
    // keys at the end of a section only in this order, DocumentInfoIni first.
    ini.SetBool(section, u"UseDocumentInfo", ini.GetBool(section, u"UseDocumentInfo"));
    created.push_back(std::move(path));
  }
  if (created.empty() || ini.Save(ini_)) return ini;
  // No saved set names the new files when the save fails, so they are deleted, and the file is
  // read again to drop their names from the result.
  std::ranges::for_each(created, RemoveFile);
  return IniFile::Load(ini_);
}

std::u16string SetList::NewDocumentInfoPath(int& number) {
  // `number` stays at the number just used. If Document1.ini exists, the first call returns
  // Document2.ini and leaves 2; the next call finds that file taken and goes on to 3.
  for (;; ++number) {
    std::u16string path = GetFolder(ini_) + u"Document" + IntToWString(number) + u".ini";
    // A field has room for kMaxPath - 1 characters and the terminator, so a path that passes this
    // test fits it.
    if (path.size() >= kMaxPath) return {};
    if (GetPathKind(path) != PathKind::kNone) continue;
    // Kept while the file is still absent, so that restoring the backup deletes it.
    Keep(path);
    if (CreateNewFile(path)) {
      CreateUnicodeIniFile(path);
      return path;
    }
    // Another process may take the name after the check above. That error alone moves on to the
    // next number; another one would probably recur, so it ends the search.
    if (GetLastError() != kFileExists) return {};
  }
}

bool SetList::IsChanged() const {
  return is_list_changed_ || std::ranges::any_of(sets_, [](const Entry& entry) {
           return !IsSameSet(*entry.set, entry.as_read);
         });
}

void SetList::StoreSet(IniFile& ini, int index) const {
  const Entry& entry = sets_[index];
  // Sections follow the position in the list. When the second of three sets is deleted, the third
  // is stored in the section of number 2.
  const std::u16string section = ItemSection(index + 1);
  // What a damaged set asks for cannot be told, so it stays as it is until the user takes it over.
  if (entry.set->Damaged) {
    if (entry.section != section) ini.CopySection(section, stored_, entry.section);
    return;
  }
  WriteSet(ini, section, *entry.set);
  for (const auto& [key, field] : entry.overlong) {
    // A path that was too long was read as empty. While the field is still empty, the long path is
    // written back; once another path is chosen, the field differs and WriteSet's value stands.
    if (FieldText(*entry.set.*field) == FieldText(entry.as_read.*field)) {
      ini.SetString(section, key, stored_.GetString(entry.section, key));
    }
  }
}

bool SetList::SaveSets() const {
  if (!IsChanged()) return true;
  if (!CheckWritable()) return false;
  const Descriptor lock = LockFolder(GetFolder(ini_));
  IniFile ini = IniFile::Load(ini_);
  for (int index = 0; index < count(); ++index) StoreSet(ini, index);
  // Sections beyond the count are not removed here, but the count keeps SetSections from listing
  // them.
  ini.SetInt(kGeneral, u"Count", count());
  // A set that reads as cut off does so only while it is the file's last.
  for (int index = 0; index < count(); ++index) {
    const Entry& entry = sets_[index];
    // FindDamage looks for a cut only in the last section. If the second set is cut and a third is
    // added, the new section would follow it and the cut would go unnoticed, so the second is
    // moved behind it.
    if (entry.set->Damaged && EqualsIgnoreCase(entry.section, stored_.LastSectionName())) {
      ini.MoveSectionToEnd(ItemSection(index + 1));
    }
  }
  return ini.Save(ini_);
}

BatchSetData* SetList::GetSet(int index) const {
  // With three sets, index -1 gives the first and index 7 the third. The record has its own
  // allocation, so the pointer survives when `sets_` grows or loses another entry.
  return sets_.empty() ? nullptr : sets_[std::clamp(index, 0, count() - 1)].set.get();
}

std::u16string SetList::GetSetTitle(int index) const {
  return sets_.empty() ? u"" : std::u16string(FieldText(GetSet(index)->Title));
}

bool SetList::HasTitle(Text title) const {
  return std::ranges::any_of(sets_, [&](const Entry& entry) {
    return EqualsIgnoreCase(FieldText(entry.set->Title), title);
  });
}

void SetList::AddSet(Text title) {
  // The file is created right away, while the set itself waits for SaveSets. If no file can be
  // created, the set is added with an empty path.
  auto set = std::make_unique<BatchSetData>(MakeSet(title, *sets_.front().set));
  int number = 1;
  CopyToField(set->DocumentInfoIni, NewDocumentInfoPath(number));
  sets_.push_back({.set = std::move(set)});
  is_list_changed_ = true;
}

void SetList::DeleteSet(int index) {
  // The record is taken out before the erase because the paths below are views into it. Once its
  // entry is gone, the search finds only the sets that remain. `index` is not clamped here, so it
  // must be valid.
  const std::unique_ptr<BatchSetData> deleted = std::move(sets_[index].set);
  sets_.erase(sets_.begin() + index);
  is_list_changed_ = true;
  for (const Text path :
       {FieldText(deleted->DocumentInfoIni), FieldText(deleted->WordSettingIni)}) {
    if (std::ranges::none_of(sets_, [&](const Entry& entry) { return Names(*entry.set, path); })) {
      RemoveSetFile(path);
    }
  }
}

void SetList::RemoveSetFile(Text path) {
  // Spared are the files that the default sets own, both setting-set files and the shipped lists,
  // even when a user's set names one of them.
  std::vector<std::u16string> spared = OwnFiles(IniFile::Load(default_ini_));
  spared.insert(spared.end(), {ini_, default_ini_});
  for (const ListKind* list : kListKinds) spared.push_back(DefaultListPath(*list));
  if (std::ranges::any_of(spared, [&](Text each) { return IsSameFile(each, path); })) return;
  Keep(path);
  RemoveFile(path);
}

bool SetList::RestoreDefaults() {
  if (!CheckFilesExist() || !OpenForReading(default_ini_)) return false;
  // With one file in both roles there is nothing to put back, and the steps below would treat the
  // shipped sets as the user's.
  if (IsSameFile(ini_, default_ini_)) return true;
  if (!CheckWritable()) return false;

  // Read before the save replaces it: the destination settings are carried over from it, and its
  // sets tell which files to delete afterwards.
  const IniFile old = IniFile::Load(ini_);
  IniFile ini = IniFile::Load(default_ini_);
  for (const auto& [key, fallback] : kDestinationKeys) {
    ini.SetString(kGeneral, key, old.GetString(kGeneral, key, fallback));
  }
  for (const ListKind* list : kListKinds) {
    const std::u16string path = UserListPath(*list);
    if (path.size() >= kMaxPath) return Fail(kBufferOverflow);
    for (const auto& section : SetSections(ini, 1)) ini.SetString(section, list->path_key, path);
  }
  // Old files are deleted only after the new sets are stored, so a failed save leaves the user's
  // sets with their files.
  if (!ini.Save(ini_)) return false;

  for (const std::u16string& path : OwnFiles(old)) RemoveSetFile(path);
  // Sets that were added since the last save have files too.
  for (const Entry& entry : sets_) RemoveSetFile(FieldText(entry.set->DocumentInfoIni));
  for (const ListKind* list : kListKinds) {
    // When both setting-set files share a folder, the list is already in place and would be copied
    // onto itself.
    if (IsSameFile(DefaultListPath(*list), UserListPath(*list))) continue;
    Keep(UserListPath(*list), list->access);
    CopyFile(DefaultListPath(*list), UserListPath(*list), list->access);
  }
  return true;
}

void SetList::BackupSettings() {
  // The former backup is dropped even when no new one can begin; Keep and RestoreBackup then do
  // nothing.
  backup_.reset();
  if (!IsFile(ini_) || sets_.empty()) return;
  backup_.emplace().Keep(ini_, u"config_batch.ini");
  for (const Entry& entry : sets_) KeepFilesOf(*entry.set);
}

void SetList::KeepFilesOf(const BatchSetData& set) {
  if (!backup_) return;
  for (const ListKind* list : kListKinds) {
    const Text path = FieldText(set.*list->path);
    // A set without a list path stands for the user's list beside the setting-set file, which
    // RestoreDefaults may overwrite.
    backup_->Keep(path.empty() ? UserListPath(*list) : path, list->backup_name, list->access);
  }
  Keep(FieldText(set.DocumentInfoIni));
  Keep(FieldText(set.WordSettingIni));
}

void SetList::Keep(Text path, FileAccess access) {
  if (backup_) backup_->Keep(path, GetFileName(path), access);
}

void SetList::RestoreBackup() {
  if (backup_) backup_->Restore();
  backup_.reset();
}

void SetList::StopCompatibleWarning() {
  show_compatible_warning_ = false;
  if (!CanReplace(ini_)) return;
  // Only this key is added to what is on disk, so unsaved changes to the sets stay unsaved.
  IniFile ini = IniFile::Load(ini_);
  ini.SetBool(kGeneral, kWarningKey, false);
  // The kept bytes still hold the old value, and restoring them would bring the warning back.
  if (ini.Save(ini_) && backup_) backup_->Amend(ini_, kWarningKey, u"0");
}

std::u16string SetList::UserListPath(const ListKind& list) const {
  return GetFolder(ini_) + list.file_name;
}

std::u16string SetList::DefaultListPath(const ListKind& list) const {
  return GetFolder(default_ini_) + list.file_name;
}

}  // namespace ravelo
