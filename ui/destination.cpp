/*
 * Keeps the destination settings of one ini file and turns them into a summary for the host or a
 * path for a result. SerializeSettings moves the settings both ways between the file and
 * DestSettings. Load and Save go through it, and BuildNamingString and ComputeDestPath call Load
 * first while no summary has been built. The path itself is found by PathChooser, which works on
 * the same settings object and can change it.
 */
#include "ui/destination.h"

#include "environment/resource_modules.h"
#include "environment/siblings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "ravelo/pellix.h"
#include "ui/path_chooser.h"
#include "ui/strings.h"

namespace ravelo {
namespace {

constexpr char16_t kGeneral[] = u"General";
constexpr char16_t kModeKey[] = u"NamingMode";
constexpr char16_t kFolderKey[] = u"SaveFolder";
constexpr char16_t kRuleKey[] = u"FileExistRule";
// Loading and saving both walk this table, so a further switch needs a row here and a member in
// DestSettings.
constexpr std::pair<const char16_t*, bool DestSettings::*> kSwitches[] = {
    {u"bMailDelivery", &DestSettings::mail_delivery},
    {u"bViewResultPDF", &DestSettings::view_result},
    {u"bDeleteSourceFiles", &DestSettings::delete_sources},
};

// By FileExistRule.
constexpr int kRuleSummaries[] = {kStringSummaryAskAgain, kStringSummaryOverwrite,
                                  kStringSummaryAddNumber};

bool IsDmsConnectorUsable() {
  const Module dorvik = GetDorvikModule();
  auto* check = dorvik.Find<int()>("IsDMSAvailable");
  return check && check() == 0;  // It answers with an error code.
}

bool IsSheaflineUsable() {
  const Module pellix = GetPellixModule();
  // Here a nonzero answer means yes, the reverse of the check above. A function that is not found
  // counts as no in both.
  auto* is_installed = pellix.Find<IsSheaflineInstalledProc>("IsSheaflineInstalled");
  return is_installed && is_installed() != 0;
}

// A rule that is not known replaces the old file, and is shown as doing so: a summary that
// promised a number would let a user count on a file that is gone.
FileExistRule RuleOf(int stored) {
  const auto rule = static_cast<FileExistRule>(stored);
  // The result is also used as an index into kRuleSummaries, so it has to stay within 0 to 2: a
  // stored 7 becomes kOverwrite, 1.
  const bool keeps_old_file = rule == FileExistRule::kAskAgain || rule == FileExistRule::kAddNumber;
  return keeps_old_file ? rule : FileExistRule::kOverwrite;
}

void SerializeSettings(IniFile& ini, DestSettings& settings, bool save) {
  if (save) {
    ini.SetInt(kGeneral, kModeKey, settings.naming_mode);
    ini.SetString(kGeneral, kFolderKey, settings.save_folder);
    ini.SetInt(kGeneral, kRuleKey, static_cast<int>(settings.file_exist_rule));
    for (const auto& [key, flag] : kSwitches) ini.SetBool(kGeneral, key, settings.*flag);
  } else {
    // The mode is taken as stored. An unknown one ends in the default case of ModeSummary and is
    // described as asking the user.
    settings.naming_mode = ini.GetInt(kGeneral, kModeKey);
    settings.save_folder = ini.GetString(kGeneral, kFolderKey);
    settings.file_exist_rule = RuleOf(ini.GetInt(kGeneral, kRuleKey));
    // A stored 2 counts as on, 0 and -1 as off.
    for (const auto& [key, flag] : kSwitches) settings.*flag = ini.GetInt(kGeneral, key) > 0;
  }
}

std::u16string ModeSummary(const DestSettings& settings) {
  switch (settings.naming_mode) {
    case kNamingBesideSource:
      return LoadResString(kStringSummaryBesideSource);
    case kNamingSaveFolder:
      // The closing quotation mark is added here, so the opening one has to come with the resource
      // string.
      return LoadResString(kStringSummarySaveFolder) + settings.save_folder + u"\"; ";
    case kNamingMail:
      return LoadResString(kStringSummaryMail);
    case kNamingDms:
      return LoadResString(kStringChoiceDms) + u"; ";
    case kNamingSheafline:
      return LoadResString(kStringChoiceSheafline) + u"; ";
    default:
      return LoadResString(kStringSummaryAsk);
  }
}

}  // namespace

Deliveries Deliveries::Probe() { return {IsDmsConnectorUsable(), IsSheaflineUsable()}; }

bool Deliveries::Allow(int naming_mode) const {
  return (naming_mode != kNamingDms || dms) && (naming_mode != kNamingSheafline || sheafline);
}

Destination::Destination(std::u16string_view ini, void* owner)
    : ini_(AbsolutePath(ini)), owner_(owner) {
  Load();
}

void Destination::Load() {
  IniFile ini = IniFile::Load(ini_);
  SerializeSettings(ini, settings_, false);
}

bool Destination::Save(DestSettings settings) {
  // Loading the file first keeps its entries that SerializeSettings does not write.
  IniFile ini = IniFile::Load(ini_);
  SerializeSettings(ini, settings, true);
  // The members change after the file has been written, so a failure leaves the old settings in
  // force.
  if (!CreateFolders(GetFolder(ini_)) || !ini.Save(ini_)) return false;
  settings_ = std::move(settings);
  return true;
}

std::u16string Destination::BuildNamingString() {
  if (!summarized_) Load();
  std::u16string summary = ModeSummary(settings_);
  // An empty text, as from a missing string, does not count as shown, and the next call reads the
  // file again.
  summarized_ = !summary.empty();
  if (settings_.mail_delivery) summary += LoadResString(kStringSummaryAlsoMail);
  summary += LoadResString(kStringSummaryIfExists);
  summary += LoadResString(kRuleSummaries[static_cast<int>(settings_.file_exist_rule)]);
  if (settings_.view_result) summary += LoadResString(kStringSummaryView);
  if (settings_.delete_sources) summary += LoadResString(kStringSummaryDeleteSources);
  return summary;
}

std::u16string Destination::ComputeDestPath(std::u16string_view source, bool ask, size_t longest) {
  if (!summarized_) Load();
  return PathChooser(settings_, source, owner_).Choose(ask, longest);
}

}  // namespace ravelo
