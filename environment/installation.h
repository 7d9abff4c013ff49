// Where the parts of the installation are.
#pragma once

#include <string>

namespace ravelo {

constexpr char16_t kMachineHostKey[] = u"HKLM\\SOFTWARE\\Tavrin\\PDF\\Tumo";

// The host's install folder without a final separator; empty when the registry names none.
std::u16string GetInstallPath();

// The folder of the shared application data, made when missing.
std::u16string GetAppDataFolder();

// The skin module that the user chose, or the plain one when that is missing.
std::u16string GetImageResourceDllPath();

// Empty when the registry does not know Pellix.
std::u16string GetPellixPath();

// The host's tagging plug-in, which may well be missing.
std::u16string GetTaggingPluginPath();

}  // namespace ravelo
