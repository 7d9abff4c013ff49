#include "environment/resource_modules.h"

#include "environment/installation.h"
#include "environment/language.h"
#include "environment/module_holder.h"
#include "platform/ini_file.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr size_t kLongestString = 511;

// Holds a holder that is never destroyed, because the application object uses it up to the very
// end. It lies in the module's own storage, not on the heap, so that nothing of it is left behind
// when a host unloads the module.
union LastingHolder {
  constexpr explicit LastingHolder(std::u16string (*locate)()) : holder(locate) {}
  ~LastingHolder() {}  // Leaves the holder as it is.

  ModuleHolder<ResourceModule> holder;
};

constinit LastingHolder language_holder(GetResourceDllPath);
constinit LastingHolder skin_holder(GetImageResourceDllPath);

ModuleHolder<ResourceModule>& LanguageHolder() { return language_holder.holder; }

ModuleHolder<ResourceModule>& SkinHolder() { return skin_holder.holder; }

}  // namespace

ResourceModule GetResourceModule() { return LanguageHolder().Get(); }

ResourceModule GetSkinModule() { return SkinHolder().Get(); }

void ReleaseResourceModules() {
  SkinHolder().Release();
  LanguageHolder().Release();
}

void CheckResourceModules() {
  std::string missing;
  const auto check = [&](const ResourceModule& module, const std::string& what) {
    if (!module) missing += (missing.empty() ? "" : "; ") + what + " is missing or damaged";
  };
  check(GetResourceModule(),
        "the language module " + WideToUtf8(GetResourceDllPath()) + ", which holds every text,");
  check(GetSkinModule(), "the skin module " + WideToUtf8(GetImageResourceDllPath()) +
                             ", which holds the pictures of the dialogs,");
  SetLastError(missing.empty() ? 0 : kModuleNotFound, missing);
}

std::u16string LoadResString(int id) {
  const IniFile table = IniFile::Parse(GetResourceModule().Find("STRINGS", 1));
  return std::u16string(CutText(table.GetString(u"Strings", IntToWString(id)), kLongestString));
}

}  // namespace ravelo
