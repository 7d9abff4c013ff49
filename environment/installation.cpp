/*
 * Builds the paths of installed parts from registry values, fixed file names and known folders.
 * Only the chosen skin module is tested for existence here, since it has a plain one to fall back
 * on; the other paths are returned untested.
 */
#include "environment/installation.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kPellixKey[] = u"HKLM\\SOFTWARE\\Tavrin\\PDF\\v1";
constexpr char16_t kPreferenceKey[] = u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Tavrin Varel PDF\\Preference";

// By skin type.
constexpr const char16_t* kSkinModules[] = {u"Lumbra.so", u"Lumbra_gray.so", u"Lumbra_lightgray.so",
                                            u"Lumbra_blue.so"};

// The registry value wins; the ini file is read only when the registry has none.
int GetSkinType() {
  if (const auto type = Registry::Read().Find(kPreferenceKey, u"SkinType")) return ParseInt(*type);
  return IniFile::Load(GetAppDataFolder() + u"TavrinPDF/Preferences/Calmora.ini")
      .GetInt(u"Nimbrel", u"SKINTYPE");
}

}  // namespace

std::u16string GetInstallPath() {
  const std::u16string path = Registry::Read().GetString(kMachineHostKey, u"InstallPath");
  // "/opt/tumo//" becomes "/opt/tumo". For an empty value or one of slashes alone, npos + 1 wraps
  // to 0 and the result is empty.
  return path.substr(0, path.find_last_not_of(u'/') + 1);
}

std::u16string GetAppDataFolder() {
  std::u16string folder = CommonDataFolder() + u"Tavrin/PDF/";
  CreateFolders(folder);
  return folder;
}

std::u16string GetImageResourceDllPath() {
  const int type = GetSkinType();
  // Types 1 to 3 pick their own module; 0, a negative number, or 4 and above fall through to the
  // plain one.
  if (type > 0 && type < std::ssize(kSkinModules)) {
    if (std::u16string path = LocateModule(kSkinModules[type]); IsFile(path)) return path;
  }
  return LocateModule(kSkinModules[0]);
}

std::u16string GetPellixPath() {
  const std::u16string folder = Registry::Read().GetString(kPellixKey, u"InstallPath");
  return folder.empty() ? u"" : WithFinalSeparator(folder) + u"Pellix.so";
}

std::u16string GetTaggingPluginPath() { return HostExecutableFolder() + u"Plug-ins/Morrow.kvx"; }

}  // namespace ravelo
