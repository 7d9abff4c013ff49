/*
 * Reads numbered items of a list file into plain settings. ReadWatermarkList finds the item's
 * section, and either reads it directly or, for a group, looks up each included title and reads
 * the section that bears it. Item supplies the typed access to one section, with a fallback for
 * keys that are missing. Numbers are passed on without a range check, while long texts are cut.
 */
#include "pdf/watermark/watermark_settings.h"

#include "pdf/watermark/watermark_params.h"
#include "platform/list_files.h"
#include "platform/text.h"

namespace ravelo {
namespace {

using Text = std::u16string_view;

constexpr size_t kLongestText = 127;

// One section of the list.
struct Item {
  // Only a reference, so the list must outlive the item.
  const IniFile& list;
  std::u16string section;

  int Int(Text key, int fallback = 0) const { return list.GetInt(section, key, fallback); }
  bool Bool(Text key, bool fallback = false) const { return list.GetBool(section, key, fallback); }
  std::u16string String(Text key, Text fallback = {}) const {
    return list.GetString(section, key, fallback);
  }
  // The fallback serves a missing key only; a key that is present goes to ParseDouble, whatever
  // its text.
  double Real(Text key, double fallback = 0) const {
    const auto text = list.Find(section, key);
    return text ? ParseDouble(*text) : fallback;
  }
  // The fallback is -1 because 0 is kTextItem: a section without a type must not pass for a text.
  int Type() const { return Int(u"Type", -1); }
};

// The file's codes are not LengthUnit values: code 1 is millimetres, which is 2 in the enum.
// Centimetres have no code, and an unknown code means inches.
uint32_t UnitFromListCode(int code) {
  constexpr LengthUnit kUnits[] = {kInch, kMillimetre, kPoint};
  return code >= 0 && code < std::ssize(kUnits) ? kUnits[code] : kInch;
}

WatermarkPlacement ReadWatermarkPlacement(const Item& item) {
  return {
      .Anchor = item.Int(u"Anchor"),
      .Unit = UnitFromListCode(item.Int(u"Unit")),
      .XOffset = item.Real(u"XOffset"),
      .YOffset = item.Real(u"YOffset"),
      .bCrossPageWatermark = item.Bool(u"bCrossPageWatermark"),
      .Binding = item.Int(u"Binding"),
      .Clearance = item.Real(u"Clearance"),
      .Position = item.Real(u"Position"),
      .Duplex = item.Bool(u"Duplex"),
  };
}

WatermarkTextSetting ReadWatermarkTextSetting(const Item& item) {
  return {
      .Text = std::u16string(CutText(item.String(u"Text"), kLongestText)),
      .TextFont = std::u16string(CutText(item.String(u"TextFont", u"Arial"), kLongestText)),
      .TextSize = item.Int(u"TextSize", 72),
      .TextStyle = item.Int(u"TextStyle", kBold),
      .TextColor = ParseColor(item.String(u"TextColor")),
      .TextAngle = item.Int(u"TextAngle"),
      .bOutlineOnly = item.Bool(u"bOutlineOnly"),
  };
}

WatermarkImageSetting ReadWatermarkImageSetting(const Item& item) {
  int page = item.Int(u"PageIdentifier");
  // A picture without a page number shows its first page; for a PDF page item, 0 is passed on as
  // it is.
  if (page == 0 && item.Type() == kPictureItem) page = 1;
  return {
      .Width = item.Real(u"Width", kDefaultPictureSize),
      .Height = item.Real(u"Height", kDefaultPictureSize),
      .Rotation = item.Int(u"Rotation"),
      .bKeepRatio = item.Bool(u"bKeepRatio", true),
      .bCoverWholePage = item.Bool(u"bCoverWholePage"),
      .FileName = item.String(u"FileName"),
      .PageIdentifier = page,
      .bMarkedAreaOnly = item.Bool(u"bMarkedAreaOnly", true),
  };
}

// Adds nothing for a group or an unknown type.
void ReadWatermarkSetting(const Item& item, std::vector<WatermarkSetting>& settings) {
  const int type = item.Type();
  if (type == kTextItem) {
    settings.push_back({type, ReadWatermarkPlacement(item), ReadWatermarkTextSetting(item)});
  } else if (type == kPictureItem || type == kPdfPageItem) {
    settings.push_back({type, ReadWatermarkPlacement(item), ReadWatermarkImageSetting(item)});
  }
}

// Where several sections share a title, the first one wins.
std::optional<Item> FindControlByTitle(const IniFile& list, Text title) {
  for (const std::u16string& section : CountedSections(list, ItemCount(list))) {
    if (list.GetString(section, u"Title") == title) return Item{list, section};
  }
  return std::nullopt;
}

}  // namespace

std::vector<WatermarkSetting> ReadWatermarkList(const IniFile& list, int number) {
  std::vector<WatermarkSetting> settings;
  if (!HasItem(list, number)) return settings;
  const Item item{list, ItemSection(number)};
  if (item.Type() != kGroupItem) {
    ReadWatermarkSetting(item, settings);
    return settings;
  }
  // A title that matches no section is skipped. A group among the members adds nothing, so groups
  // do not nest and one that includes itself cannot loop.
  for (const std::u16string& title : SplitUniqueList(item.String(u"Include"))) {
    if (const auto member = FindControlByTitle(list, title)) {
      ReadWatermarkSetting(*member, settings);
    }
  }
  return settings;
}

}  // namespace ravelo
