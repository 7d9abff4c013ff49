/*
 * Turns settings structures into the keys of ini files. Each writer fills an IniFile in memory and
 * saves it once at the end. Those that start from an empty IniFile drop whatever the file held,
 * while those that load it first change only their own keys.
 */
#include "printing/driver_ini_files.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/text.h"
#include "ravelo/driver.h"

namespace ravelo {
namespace {

constexpr char16_t kGeneral[] = u"General";
constexpr char16_t kDestination[] = u"Destination";
constexpr int kReplaceExistingFile = 1;

// Only fills the section in memory; the caller saves it together with the General keys.
void SetColorPolicy(IniFile& ini, const ColorPolicy& policy) {
  constexpr char16_t kSection[] = u"ColorPolicy";
  ini.SetInt(kSection, u"nColorPolicy", policy.nColorPolicy);
  ini.SetInt(kSection, u"nIntent", policy.nIntent);
  ini.SetString(kSection, u"RGBProfile", policy.RGBProfile);
  ini.SetString(kSection, u"CMYKProfile", policy.CMYKProfile);
  ini.SetString(kSection, u"OutputIntentProfile", policy.OutputIntentProfile);
  ini.SetString(kSection, u"OutputConditionId", policy.OutputConditionId);
  ini.SetString(kSection, u"OutputCondition", policy.OutputCondition);
  ini.SetString(kSection, u"RegistryName", policy.RegistryName);
  ini.SetBool(kSection, u"bUseOutputConditionId", policy.bUseOutputConditionId);
}

// Shared by both writers of the Destination file, so the naming mode and the name are set together
// and cannot disagree.
void SetPdfName(IniFile& ini, std::u16string_view destination) {
  ini.SetInt(kDestination, u"NamingMode", kDriverNamesFile);
  ini.SetString(kDestination, u"PDFName", destination);
}

}  // namespace

bool WriteGeneralPageSetting(const GeneralPageSetting& setting, std::u16string_view path) {
  IniFile ini;
  ini.SetBool(kGeneral, u"bCustomPage", setting.bCustomPage);
  ini.SetInt(kGeneral, u"StandardPage", setting.StandardPage);
  ini.SetInt(kGeneral, u"Units", setting.Units);
  // Written as text with three decimals and a point whatever the locale, so 0.25 becomes "0.250".
  ini.SetString(kGeneral, u"margin", Utf8ToWide(fmt::format("{:.3f}", setting.margin)));
  // The cast drops the fraction of width and height: 210.9 is written as 210.
  ini.SetInt(kGeneral, u"width", static_cast<int>(setting.width));
  ini.SetInt(kGeneral, u"height", static_cast<int>(setting.height));
  ini.SetInt(kGeneral, u"Orientation", setting.Orientation);
  ini.SetInt(kGeneral, u"Resolution", setting.Resolution);
  ini.SetInt(kGeneral, u"Scale", setting.Scale);
  ini.SetInt(kGeneral, u"Compatible", setting.Compatible);
  ini.SetBool(kGeneral, u"bViewPDF", setting.bViewPDF);
  ini.SetBool(kGeneral, u"bWebViewing", setting.bWebViewing);
  ini.SetString(kGeneral, u"MonitorWnd", setting.MonitorWnd);
  ini.SetString(kGeneral, u"MonitorName", setting.MonitorName);
  SetColorPolicy(ini, setting.color_policy);
  return ini.Save(path);
}

bool WriteDestinationIni(std::u16string_view destination, std::u16string_view path) {
  IniFile ini;
  SetPdfName(ini, destination);
  ini.SetBool(kDestination, u"bMailDelivery", false);
  ini.SetInt(kDestination, u"FileExistRule", kReplaceExistingFile);
  return ini.Save(path);
}

// Unlike WriteDestinationIni it leaves bMailDelivery as the file has it, since that file may come
// from the caller with settings of its own.
bool NameDestination(std::u16string_view destination, std::u16string_view path) {
  IniFile ini = IniFile::Load(path);
  SetPdfName(ini, destination);
  ini.SetInt(kDestination, u"FileExistRule", kReplaceExistingFile);
  return ini.Save(path);
}

bool WriteWordAddinSettings(const OfficeOptions& options, std::u16string_view path) {
  // True here means that there was nothing to do. The three options that refine AutoTags do not
  // count as on by themselves, so TagShape alone leaves the file untouched.
  if (!options.IsOn()) return true;
  IniFile ini = IniFile::Load(path);
  ini.SetBool(kGeneral, u"PMFConvert", true);
  ini.SetBool(kGeneral, u"EmbedMetadata", options.EmbedMetadata);
  ini.SetBool(u"BOOKMARKS", u"AutoBookmarks", options.AutoBookmarks);
  // With bookmarks on, a Num already in the file is kept; with them off it is set to 0.
  if (!options.AutoBookmarks) ini.SetInt(u"BOOKMARKS", u"Num", 0);
  ini.SetBool(u"LINKS", u"Note", options.Note);
  ini.SetBool(u"LINKS", u"Internet", options.Internet);
  ini.SetBool(u"LINKS", u"CrossDocu", options.CrossDocu);
  ini.SetBool(u"LINKS", u"CrossRef", options.CrossRef);
  ini.SetBool(u"OTHERS", u"TextBoxes", options.TextBoxes);
  ini.SetBool(u"OTHERS", u"Comments", options.Comments);
  // Follows the same option as the key above, so the two are on or off together.
  ini.SetBool(u"OTHERS", u"AutoComments", options.Comments);
  ini.SetBool(u"TAG", u"AutoTags", options.AutoTags);
  ini.SetBool(u"TAG", u"TagTextBox", options.TagTextBox);
  ini.SetBool(u"TAG", u"TagShape", options.TagShape);
  ini.SetBool(u"TAG", u"TagInlineShape", options.TagInlineShape);
  return ini.Save(path);
}

// Changes `to` in memory only, so the caller has to save it. The papers are numbered from 1: a
// count of 2 copies Paper1 and Paper2.
void CopyAddedPapers(const IniFile& from, IniFile& to) {
  constexpr int kMostPapers = 1000;  // Against a damaged count.
  // A count of 5000 is cut to 1000, and the cut count is what gets written, so it matches the keys
  // copied below. With zero or a negative count the loop copies no paper.
  const int count = std::min(from.GetInt(kGeneral, u"nAddedPaper"), kMostPapers);
  to.SetInt(kGeneral, u"nAddedPaper", count);
  for (int number = 1; number <= count; ++number) {
    const std::u16string key = u"Paper" + IntToWString(number);
    to.SetString(kGeneral, key, from.GetString(kGeneral, key));
  }
}

}  // namespace ravelo
