#include "ui/set_record.h"

#include <algorithm>
#include <span>

#include "platform/last_error.h"
#include "platform/list_files.h"
#include "platform/text.h"

namespace ravelo {
namespace {

struct FlagKey {
  uint8_t BatchSetData::*flag;
  const char16_t* key;
};

constexpr FlagKey kWatermarkFlags[] = {{&BatchSetData::WatermarkBehind, u"WMBKGROUND"},
                                       {&BatchSetData::WatermarkFirstPageOnly, u"WMONFIRSTPG"}};
constexpr FlagKey kPassFlags[] = {{&BatchSetData::Tagging, u"MORROWPDF"},
                                  {&BatchSetData::Mrc, u"TELVORIAMRC"},
                                  {&BatchSetData::Searchable, u"TELVORIASEARCHABLE"},
                                  {&BatchSetData::Grayscale, u"TELVORIAGRAYSCALE"}};

// WriteSet writes every key of a set, in this order.
constexpr std::u16string_view kWrittenKeys[] = {
    u"Title",
    u"PDF VERSION",
    u"WMINI",
    u"WMSECTION",
    u"WMBKGROUND",
    u"WMONFIRSTPG",
    u"WMOPACITY",
    u"SECURITYINI",
    u"SECURITYSECTION",
    u"FONTINI",
    u"FONTSECTION",
    u"COMPRESSIONINI",
    u"COMPRESSIONSECTION",
    u"MORROWPDF",
    u"TELVORIAMRC",
    u"TELVORIASEARCHABLE",
    u"TELVORIAGRAYSCALE",
    u"NotOptimizeForWebViewing",
    u"UseDocumentInfo",
    u"DocumentInfoIni",
    u"WordSettingIni",
};
// The smallest hand-written sets hold a title and a version, just as the writer begins.
constexpr size_t kKeysOfTheSmallestSets = 2;

std::u16string_view KeyOf(std::u16string_view line) {
  return Trim(line.substr(0, line.find(u'=')));
}

bool IsWrittenKey(std::u16string_view key) {
  return std::ranges::any_of(kWrittenKeys,
                             [&](std::u16string_view each) { return EqualsIgnoreCase(each, key); });
}

// How many keys the section holds when they are the writer's first ones in its order; nothing when
// they are not. Keys that the writer does not know do not count, nor do the two that loading adds
// to a set without a document-information file: a cut set may have got them before it was seen.
std::optional<size_t> WrittenPrefix(const IniFile& ini, std::u16string_view section) {
  std::vector<std::u16string> keys;
  for (const std::u16string& line : ini.SectionLines(section)) {
    if (const std::u16string_view key = KeyOf(line); IsWrittenKey(key)) keys.emplace_back(key);
  }
  constexpr std::u16string_view kAddedByLoading[] = {u"DocumentInfoIni", u"UseDocumentInfo"};
  if (keys.size() >= std::size(kAddedByLoading) &&
      std::ranges::equal(std::span(keys).last(std::size(kAddedByLoading)), kAddedByLoading,
                         EqualsIgnoreCase)) {
    keys.resize(keys.size() - std::size(kAddedByLoading));
  }
  if (keys.size() > std::size(kWrittenKeys) ||
      !std::ranges::equal(keys, std::span(kWrittenKeys).first(keys.size()), EqualsIgnoreCase)) {
    return std::nullopt;
  }
  return keys.size();
}

// Signs that the writer wrote the file and that it was cut: another set that the writer wrote
// whole, or a set that the count promises and that is gone.
bool LooksWritten(const IniFile& ini, std::u16string_view last) {
  return std::ranges::any_of(CountedSections(ini, ItemCount(ini)), [&](const auto& section) {
    return !ini.HasSection(section) || (!EqualsIgnoreCase(section, last) &&
                                        WrittenPrefix(ini, section) == std::size(kWrittenKeys));
  });
}

// A cut that falls on a line break leaves the writer's first keys, but not all of them.
bool LooksCutOnALineBreak(const IniFile& ini, std::u16string_view section) {
  const std::optional<size_t> keys = WrittenPrefix(ini, section);
  if (!keys || *keys == std::size(kWrittenKeys)) return false;
  return *keys == 0 || *keys > kKeysOfTheSmallestSets || LooksWritten(ini, section);
}

bool IsWholeNumber(std::u16string_view text) {
  if (text.starts_with(u'-') || text.starts_with(u'+')) text.remove_prefix(1);
  return IsDigits(text);
}

// A list without an item is what the shipped sets have after Restore defaults, and no damage. The
// numbers that decide whether a set protects are read as far as they are digits, so "-1x" would be
// PDF/A-1b, which takes no password.
std::optional<std::u16string> FindSecurityDamage(const IniFile& ini, std::u16string_view section) {
  for (const std::u16string_view key :
       {std::u16string_view(kSecurityList.item_key), std::u16string_view(u"PDF VERSION")}) {
    const std::u16string value = ini.GetString(section, key);
    if (!value.empty() && !IsWholeNumber(value))
      return u"its " + std::u16string(key) + u" is no number";
  }
  const bool has_list = !ini.GetString(section, kSecurityList.path_key).empty();
  const std::u16string item = ini.GetString(section, kSecurityList.item_key);
  if (!has_list && !item.empty() && ParseInt(item) != 0) {
    return u"its SECURITYSECTION names an item, but SECURITYINI no list";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> FindDamage(const IniFile& ini, std::u16string_view section) {
  if (EqualsIgnoreCase(ini.LastSectionName(), section)) {
    if (!ini.EndsWithLineBreak()) {
      return u"the file ends in the middle of a line, as if it was cut off";
    }
    if (LooksCutOnALineBreak(ini, section)) {
      return u"it holds only the first of the keys that the dialog writes, as if the file was cut "
             u"off";
    }
  }
  return FindSecurityDamage(ini, section);
}

std::vector<std::u16string> ItemTitles(const BatchSetData& set, const ListKind& list) {
  const IniFile file = IniFile::Load(FieldText(set.*list.path));
  std::vector<std::u16string> titles;
  for (const std::u16string& section : CountedSections(file, ItemCount(file))) {
    titles.push_back(file.GetString(section, u"Title"));
  }
  return titles;
}

BatchSetData ReadSet(const IniFile& ini, std::u16string_view section,
                     const std::function<void(std::u16string_view key, TextField)>& on_too_long) {
  BatchSetData set{};
  const auto read_path = [&](TextField field, const char16_t* key) {
    if (!CopyToField(set.*field, ini.GetString(section, key))) {
      std::ranges::fill(set.*field, u'\0');
      on_too_long(key, field);
    }
  };

  if (!CopyToField(set.Title, ini.GetString(section, u"Title"))) {
    on_too_long(u"Title", &BatchSetData::Title);
  }
  set.PdfVersion = ini.GetInt(section, u"PDF VERSION");
  for (const ListKind* list : kListKinds) {
    read_path(list->path, list->path_key);
    int32_t& item = set.*list->item = ini.GetInt(section, list->item_key);
    if (!list->keeps_lost_item && item > 0 && item > ItemCount(IniFile::Load(set.*list->path))) {
      item = 0;
    }
  }
  for (const auto& [flag, key] : kWatermarkFlags) set.*flag = ini.GetBool(section, key);
  set.WatermarkOpacity = ini.GetInt(section, u"WMOPACITY");
  for (const auto& [flag, key] : kPassFlags) set.*flag = ini.GetBool(section, key);
  set.OptimizeForWeb = !ini.GetBool(section, u"NotOptimizeForWebViewing");
  set.UseDocumentInfo = ini.GetBool(section, u"UseDocumentInfo");
  read_path(&BatchSetData::DocumentInfoIni, u"DocumentInfoIni");
  return set;
}

void WriteSet(IniFile& ini, std::u16string_view section, const BatchSetData& set) {
  // In one order whatever the section held before, so that a cut can be told. Comments and keys of
  // others stay.
  for (const std::u16string& line : ini.SectionLines(section)) {
    if (IsWrittenKey(KeyOf(line))) ini.RemoveLine(section, line);
  }
  const auto write_choice = [&](const ListKind& list) {
    ini.SetString(section, list.path_key, FieldText(set.*list.path));
    ini.SetInt(section, list.item_key, set.*list.item);
  };

  ini.SetString(section, u"Title", FieldText(set.Title));
  ini.SetInt(section, u"PDF VERSION", set.PdfVersion);
  write_choice(kWatermarkList);
  for (const auto& [flag, key] : kWatermarkFlags) ini.SetBool(section, key, set.*flag);
  ini.SetInt(section, u"WMOPACITY", set.WatermarkOpacity);
  write_choice(kSecurityList);
  write_choice(kFontList);
  write_choice(kCompressionList);
  for (const auto& [flag, key] : kPassFlags) ini.SetBool(section, key, set.*flag);
  ini.SetBool(section, u"NotOptimizeForWebViewing", !set.OptimizeForWeb);
  ini.SetBool(section, u"UseDocumentInfo", set.UseDocumentInfo);
  ini.SetString(section, u"DocumentInfoIni", FieldText(set.DocumentInfoIni));
  ini.SetString(section, u"WordSettingIni", FieldText(set.WordSettingIni));
}

bool IsSameSet(const BatchSetData& a, const BatchSetData& b) {
  IniFile written;
  WriteSet(written, u"a", a);
  WriteSet(written, u"b", b);
  return a.Damaged == b.Damaged && a.UseWordSetting == b.UseWordSetting &&
         written.SectionLines(u"a") == written.SectionLines(u"b");
}

BatchSetData MakeSet(std::u16string_view title, const BatchSetData& model) {
  BatchSetData set{.WatermarkOpacity = kFullOpacity,
                   .FontSection = 1,
                   .CompressionSection = 1,
                   .PdfVersion = kPdf14,
                   .OptimizeForWeb = 1};
  CopyToField(set.Title, title);
  for (const ListKind* list : kListKinds) {
    CopyToField(set.*list->path, FieldText(model.*list->path));
  }
  return set;
}

}  // namespace ravelo
