#include "ui/set_record.h"

#include <algorithm>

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

}  // namespace

std::vector<std::u16string> ItemTitles(const BatchSetData& set, const ListKind& list) {
  const IniFile file = IniFile::Load(FieldText(set.*list.path));
  std::vector<std::u16string> titles;
  for (const std::u16string& section : CountedSections(file, ItemCount(file))) {
    titles.push_back(file.GetString(section, u"Title"));
  }
  return titles;
}

BatchSetData ReadSet(const IniFile& ini, std::u16string_view section,
                     const std::function<void(std::u16string_view key)>& on_too_long) {
  const auto read_path = [&](std::span<char16_t> field, const char16_t* key) {
    if (!CopyToField(field, ini.GetString(section, key))) {
      std::ranges::fill(field, u'\0');
      on_too_long(key);
    }
  };

  BatchSetData set{};
  CopyToField(set.Title, ini.GetString(section, u"Title"));
  set.PdfVersion = ini.GetInt(section, u"PDF VERSION");
  for (const ListKind* list : kListKinds) {
    read_path(set.*list->path, list->path_key);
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
  read_path(set.DocumentInfoIni, u"DocumentInfoIni");
  return set;
}

void WriteSet(IniFile& ini, std::u16string_view section, const BatchSetData& set) {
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
