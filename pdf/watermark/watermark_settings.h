// The items of a watermark list file, as docs/watermarks.md describes it. Nothing is checked here.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/ini_file.h"

namespace ravelo {

enum WatermarkItemType { kTextItem, kPictureItem, kPdfPageItem, kGroupItem };

struct WatermarkPlacement {
  int32_t Anchor;
  uint32_t Unit;  // A LengthUnit, for every length of the item.
  double XOffset;
  double YOffset;
  bool bCrossPageWatermark;
  int32_t Binding;
  double Clearance;
  double Position;
  bool Duplex;
};

struct WatermarkTextSetting {
  std::u16string Text;
  std::u16string TextFont;
  int32_t TextSize;
  int32_t TextStyle;
  uint32_t TextColor;  // 0x00BBGGRR
  int32_t TextAngle;
  bool bOutlineOnly;
};

// The width and height of a picture or page whose item gives none that can be used, in its unit.
constexpr double kDefaultPictureSize = 0.53;

struct WatermarkImageSetting {
  double Width;
  double Height;
  int32_t Rotation;
  bool bKeepRatio;
  bool bCoverWholePage;
  std::u16string FileName;
  int32_t PageIdentifier;  // Counts from 1.
  bool bMarkedAreaOnly;
};

struct WatermarkSetting {
  int32_t type;
  WatermarkPlacement placement;
  std::variant<WatermarkTextSetting, WatermarkImageSetting> content;
};

// The item of that number, or the members of that group; none when there is no such item.
std::vector<WatermarkSetting> ReadWatermarkList(const IniFile& list, int number);

}  // namespace ravelo
