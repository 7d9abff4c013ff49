/*
 * Settles which language module to use. The code comes from the user's registry key or, when that
 * is empty, from the machine's, and AUTO hands the choice to the locale in the environment. A code
 * whose module file does not exist gives way to English.
 */
#include "environment/language.h"

#include <cstdlib>
#include <string_view>

#include "environment/installation.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kUserHostKey[] = u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Tumo";
constexpr char16_t kEnglish[] = u"ENU";

struct Language {
  std::string_view locale;  // A language, or a language with its territory.
  const char16_t* code;
};

// Chinese is listed by territory alone, so a plain "zh" matches nothing and ends as English.
constexpr Language kLanguages[] = {
    {"zh_CN", u"CHS"}, {"zh_SG", u"CHS"}, {"zh_TW", u"CHT"}, {"zh_HK", u"CHT"}, {"zh_MO", u"CHT"},
    {"en", u"ENU"},    {"fr", u"FRA"},    {"de", u"DEU"},    {"nl", u"NLD"},    {"it", u"ITA"},
    {"es", u"ESP"},    {"pt", u"PTB"},    {"sv", u"SVE"},    {"da", u"DAN"},    {"ja", u"JPN"},
    {"ko", u"KOR"},    {"ru", u"RUS"},    {"nb", u"NOR"},    {"nn", u"NOR"},    {"no", u"NOR"},
    {"cs", u"CSY"},    {"hu", u"HUN"},    {"pl", u"PLK"},    {"ro", u"ROM"},    {"bg", u"BGR"},
    {"fi", u"FIN"},    {"tr", u"TRK"},
};

// An empty variable counts as unset. The view points into the environment, so it must be used
// before the variables change.
std::string_view UserLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return {};
}

// "pt_BR.UTF-8" is cut to "pt_BR" and then to "pt", which gives PTB, while "zh_TW" matches with
// its territory. "C" or an empty locale matches no entry and gives ENU.
std::u16string CodeForLocale(std::string_view locale) {
  const std::string_view with_territory = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view bare = with_territory.substr(0, with_territory.find('_'));
  for (const Language& language : kLanguages) {
    if (language.locale == with_territory || language.locale == bare) return language.code;
  }
  return kEnglish;
}

std::u16string LanguageModulePath(const std::u16string& code) {
  return LocateModule(u"TumoDirectRes." + code);
}

}  // namespace

std::u16string GetLanguageCode() {
  const Registry registry = Registry::Read();
  std::u16string code = registry.GetString(kUserHostKey, u"LanguageCode");
  if (code.empty()) code = registry.GetString(kMachineHostKey, u"LanguageCode");
  if (EqualsIgnoreCase(code, u"AUTO")) code = CodeForLocale(UserLocale());
  // This also catches a code from the registry that no module exists for; ENU is returned without
  // a test of its own.
  return IsFile(LanguageModulePath(code)) ? code : kEnglish;
}

std::u16string GetResourceDllPath() { return LanguageModulePath(GetLanguageCode()); }

}  // namespace ravelo
