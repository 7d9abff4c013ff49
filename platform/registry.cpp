#include "platform/registry.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kFileName[] = u"registry.ini";
constexpr std::u16string_view kInstallFolderMark = u"$INSTALL/";

const IniFile& ShippedValues() {
  static const IniFile values = IniFile::Load(InstallFolder() + kFileName);
  return values;
}

}  // namespace

Registry Registry::Read() {
  Registry registry;
  registry.user_ = IniFile::Load(StateFolder() + kFileName);
  return registry;
}

bool Registry::Update(const std::function<void(Registry&)>& change) {
  const std::u16string folder = StateFolder();
  const Descriptor lock = LockFolder(folder);
  if (!lock) return false;

  Registry registry = Read();
  change(registry);
  return registry.user_.Save(folder + kFileName);
}

bool Registry::HasKey(Text key) const {
  return user_.HasSection(key) || ShippedValues().HasSection(key);
}

std::optional<std::u16string> Registry::Find(Text key, Text name) const {
  if (auto value = user_.Find(key, name)) return value;
  auto value = ShippedValues().Find(key, name);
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

}  // namespace ravelo
