/*
 * Finds the user's settings files and on first use puts copies of the shipped defaults there. Both
 * public user paths go through UserFile, which returns an existing file at once and otherwise runs
 * the given installer under a lock on the folder. The presence of the requested file is the sign
 * that its installation is complete.
 */
#include "host/cli/user_settings.h"

#include "host/cli/exit_status.h"
#include "host/cli/reasons.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/list_files.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

constexpr char16_t kSetsName[] = u"SettingSets.ini";
constexpr char16_t kDestinationName[] = u"Destination.ini";

struct ListFile {
  const char16_t* key;  // By which a set names it.
  const char16_t* name;
  FileAccess access;
};

constexpr ListFile kListFiles[] = {
    {u"WMINI", u"WatermarkControls.ini", FileAccess::kUsual},
    {u"SECURITYINI", u"SecurityControls.ini", FileAccess::kOwnerOnly},
    {u"FONTINI", u"FontEmbed.ini", FileAccess::kUsual},
    {u"COMPRESSIONINI", u"Compression.ini", FileAccess::kUsual},
};

std::u16string DefaultsFolder() { return InstallFolder() + u"defaults/"; }

// The sets come last: where they are, the lists are too.
bool InstallDefaults(const std::u16string& folder) {
  IniFile sets = IniFile::Load(DefaultSetsFile());
  for (const ListFile& list : kListFiles) {
    const std::u16string path = folder + list.name;
    // A list file that is already there is kept, so a run that failed halfway can be repeated
    // without undoing the user's changes.
    if (!IsFile(path) && !CopyFile(DefaultsFolder() + list.name, path, list.access)) return false;
    for (int number = 1; number <= ItemCount(sets); ++number) {
      // Each set gets the full path of the user's copy, so that it no longer depends on the
      // shipped lists. Sections are numbered from 1.
      sets.SetString(ItemSection(number), list.key, path);
    }
  }
  return sets.Save(folder + kSetsName);
}

bool InstallDestination(const std::u16string& folder) {
  return CopyFile(DefaultsFolder() + kDestinationName, folder + kDestinationName);
}

std::u16string UserFile(const char16_t* name, bool (*install)(const std::u16string& folder)) {
  const std::u16string folder = UserDataFolder();
  std::u16string path = folder + name;
  if (IsFile(path)) return path;

  // Several commands may be the first.
  const Descriptor lock = LockFolder(folder);
  // Another command may have installed the files while this one waited for the lock, so the look
  // is repeated before anything is copied.
  if (!lock || !(IsFile(path) || install(folder))) {
    throw CommandError(
        WithLastError(WideToUtf8(folder) + ": the default settings cannot be put there"));
  }
  return path;
}

}  // namespace

std::u16string DefaultSetsFile() { return DefaultsFolder() + kSetsName; }

std::u16string UserSetsFile() { return UserFile(kSetsName, InstallDefaults); }

std::u16string UserDestinationFile() { return UserFile(kDestinationName, InstallDestination); }

}  // namespace ravelo::cli
