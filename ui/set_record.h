// A setting set as a section of the setting-set file, and the list files that it names.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"
#include "ravelo/settings.h"

namespace ravelo {

// One of the four lists of which a set chooses an item.
struct ListKind {
  char16_t (BatchSetData::*path)[kMaxPath];
  int32_t BatchSetData::*item;
  const char16_t* path_key;
  const char16_t* item_key;
  const char16_t* file_name;  // Beside the setting-set file, shipped or the user's.
  const char16_t* backup_name;
  const char* editor;  // An entry point of the settings-editor module.
  FileAccess access = FileAccess::kUsual;
  // The set keeps an item that its list lacks, so that a job can say so, or refuse to go without.
  bool keeps_lost_item = false;
};

inline constexpr ListKind kWatermarkList = {
    &BatchSetData::WatermarkIni,
    &BatchSetData::WatermarkSection,
    u"WMINI",
    u"WMSECTION",
    u"WatermarkControls.ini",
    u"watermark_batch.ini",
    "PickWaterMarkItemW",
    FileAccess::kUsual,
    true,
};
// It holds passwords.
inline constexpr ListKind kSecurityList = {
    &BatchSetData::SecurityIni, &BatchSetData::SecuritySection, u"SECURITYINI",
    u"SECURITYSECTION",         u"SecurityControls.ini",        u"security_batch.ini",
    "PickSecurityItemW",        FileAccess::kOwnerOnly,         true,
};
inline constexpr ListKind kFontList = {
    &BatchSetData::FontIni, &BatchSetData::FontSection, u"FONTINI",           u"FONTSECTION",
    u"FontEmbed.ini",       u"font_batch.ini",          "PickFontEmbedItemW",
};
inline constexpr ListKind kCompressionList = {
    &BatchSetData::CompressionIni,
    &BatchSetData::CompressionSection,
    u"COMPRESSIONINI",
    u"COMPRESSIONSECTION",
    u"Compression.ini",
    u"compress_batch.ini",
    "PickCompressionItemW",
};

inline constexpr std::array kListKinds = {&kWatermarkList, &kSecurityList, &kFontList,
                                          &kCompressionList};

constexpr int kFullOpacity = 100;

// The titles in that list of the set, in order. An item that was deleted has an empty one.
std::vector<std::u16string> ItemTitles(const BatchSetData& set, const ListKind& list);

// Why the set in that section cannot be taken for what its user saved, as a phrase; nothing when it
// can. Such a set was cut off, or its security choice is damaged, so a job must not use it.
std::optional<std::u16string> FindDamage(const IniFile& ini, std::u16string_view section);

// A text field of the record.
using TextField = char16_t (BatchSetData::*)[kMaxPath];

// An item number that its list does not reach is read as 0, but for the lists whose loss a job must
// report. A value that does not fit its field is passed to `on_too_long`: a title keeps its
// beginning, and a path is left empty.
BatchSetData ReadSet(const IniFile& ini, std::u16string_view section,
                     const std::function<void(std::u16string_view key, TextField)>& on_too_long);
// Writes every key of the set, always in one order, after the lines of the section that it does
// not know.
void WriteSet(IniFile& ini, std::u16string_view section, const BatchSetData& set);

// Whether the two would be written alike, and are alike damaged or not.
bool IsSameSet(const BatchSetData& a, const BatchSetData& b);

// A new set that shares the lists of `model`.
BatchSetData MakeSet(std::u16string_view title, const BatchSetData& model);

}  // namespace ravelo
