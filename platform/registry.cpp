/*
 * Looks values up in three layers: published overrides hide the user's values, which hide the
 * shipped ones. A Registry holds the first two as they were when read, while the shipped values
 * are loaded once and shared by the whole process. Update reads, changes and saves the user's file
 * under one folder lock. RegistryOverride saves its file and then keeps a lock on it, and readers
 * test that lock to tell a live override from a file left behind.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kFileName[] = u"registry.ini";
constexpr char16_t kOverridesFileName[] = u"registry-overrides.ini";
constexpr std::u16string_view kInstallFolderMark = u"$INSTALL/";

const IniFile& ShippedValues() {
  static const IniFile values = IniFile::Load(InstallFolder() + kFileName);
  return values;
}

// The user's values come from the state folder only when no one else can have put them there.
IniFile LoadUserValues(const std::u16string& folder, const char16_t* name) {
  const LastErrorKeeper keeper;
  // A folder or file that fails its check gives no values, so lookups fall through to the shipped
  // ones.
  if (!CheckOwnFolder(folder)) return {};
  const auto bytes = ReadOwnFile(folder + name, IniFile::kLargestFile);
  return IniFile::Parse(bytes.value_or(""));
}

// The file counts only while its publisher holds the lock on it.
IniFile LoadOverrides() {
  const std::u16string folder = StateFolder();
  const Descriptor file(
      open(WideToUtf8(folder + kOverridesFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return {};
  // The publisher's exclusive lock makes this attempt fail, which is the sign that the values are
  // live. Readers ask for a shared lock so that they do not take one another for a publisher.
  if (flock(file.get(), LOCK_SH | LOCK_NB) != 0) return LoadUserValues(folder, kOverridesFileName);
  flock(file.get(), LOCK_UN);
  return {};
}

bool FailWithFile(uint32_t code, const std::u16string& path, std::string_view why) {
  return Fail(code, fmt::format("the registry \"{}\" {}", WideToUtf8(path), why));
}

// Takes its reason from the last error, so it must be called before anything else can set that.
std::string CannotBeReadWhole() {
  return fmt::format("cannot be read whole ({})", LastError().detail);
}

// Writing values that could not be read would lose them, and a file that is read-only is kept so
// on purpose.
bool LoadForUpdate(const std::u16string& path, IniFile& values) {
  const auto bytes = ReadOwnFile(path, IniFile::kLargestFile);
  // No file yet means no values yet, and the first update creates it.
  if (!bytes && GetLastError() == kFileNotFound) {
    values = {};
    return true;
  }
  if (!bytes) {
    return FailWithFile(GetLastError(), path, CannotBeReadWhole() + ", so it stays as it is");
  }
  struct stat status;
  if (lstat(WideToUtf8(path).c_str(), &status) != 0 || (status.st_mode & S_IWUSR) == 0) {
    return FailWithFile(kAccessDenied, path, "is read-only, so it stays as it is");
  }
  values = IniFile::Parse(*bytes);
  return true;
}

}  // namespace

Registry Registry::Read() {
  Registry registry = ReadLasting();
  registry.overrides_ = LoadOverrides();
  return registry;
}

Registry Registry::ReadLasting() {
  Registry registry;
  registry.user_ = LoadUserValues(StateFolder(), kFileName);
  return registry;
}

bool Registry::CheckUserValues() {
  const std::u16string path = StateFolder() + kFileName;
  if (ReadOwnFile(path, IniFile::kLargestFile) || GetLastError() == kFileNotFound) return true;
  return FailWithFile(GetLastError(), path, CannotBeReadWhole() + ", so its values are not used");
}

bool Registry::Update(const std::function<void(Registry&)>& change) {
  const std::u16string folder = StateFolder();
  if (!CheckOwnFolder(folder)) return false;
  // Held until the return, so the file is read, changed and saved under one lock. An update that
  // read before locking could save over another's change.
  const Descriptor lock = LockFolder(folder);
  if (!lock) return false;

  // Its overrides stay empty, so `change` sees lasting values and cannot copy a temporary one into
  // the user's file.
  Registry registry;
  if (!LoadForUpdate(folder + kFileName, registry.user_)) return false;
  change(registry);
  return registry.user_.Save(folder + kFileName);
}

// Overrides are not asked: a key that has values only there does not count.
bool Registry::HasKey(Text key) const {
  return user_.HasSection(key) || ShippedValues().HasSection(key);
}

std::optional<std::u16string> Registry::Find(Text key, Text name) const {
  if (auto value = overrides_.Find(key, name)) return value;
  if (auto value = user_.Find(key, name)) return value;
  auto value = ShippedValues().Find(key, name);
  // With the install folder "/opt/r/", "$INSTALL/bin/x" becomes "/opt/r/bin/x". The mark includes
  // the slash because the folder's name brings its own. A user's value or an override that starts
  // so is returned as written.
  if (value && value->starts_with(kInstallFolderMark)) {
    value->replace(0, kInstallFolderMark.size(), InstallFolder());
  }
  return value;
}

std::u16string Registry::GetString(Text key, Text name) const {
  return Find(key, name).value_or(u"");
}

int Registry::GetInt(Text key, Text name) const { return ParseInt(GetString(key, name)); }

void Registry::Set(Text key, Text name, Text value) { user_.SetString(key, name, value); }

bool RegistryOverride::Publish(const IniFile& values) {
  const std::u16string path = StateFolder() + kOverridesFileName;
  if (!values.Save(path)) return false;
  path_ = WideToUtf8(path);
  lock_ = Descriptor(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  // Waits for the lock, since a reader's test may hold it for a moment. Until it is granted,
  // readers ignore the file.
  return (lock_ && TEMP_FAILURE_RETRY(flock(lock_.get(), LOCK_EX)) == 0) || FailWithErrno();
}

void RegistryOverride::Withdraw() {
  // The file goes while the lock is still held; once it is released, another publisher's file
  // could stand at this path. The path was converted in Publish, so nothing is allocated here.
  if (lock_) unlink(path_.c_str());
  lock_ = {};
}

}  // namespace ravelo
