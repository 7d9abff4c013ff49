// The settings files that the module writes for the driver and for the Word add-in. A writer that
// fails sets the last error.
#pragma once

#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace ravelo {

struct ColorPolicy {
  int nColorPolicy = 0;
  int nIntent = 1;
  std::u16string RGBProfile;
  std::u16string CMYKProfile;
  std::u16string OutputIntentProfile;
  std::u16string OutputConditionId = u"CGATS TR 001";
  std::u16string OutputCondition;
  std::u16string RegistryName = u"http://www.color.org";
  bool bUseOutputConditionId = true;
};

struct GeneralPageSetting {
  bool bCustomPage = false;
  int StandardPage = 3;
  double margin = 0.25;
  int Units = 0;
  double width = 200.0;
  double height = 200.0;
  int Orientation = 1;
  int Resolution = 3;
  int Scale = 100;
  int Compatible = 1;
  bool bViewPDF = false;
  bool bWebViewing = true;
  std::u16string MonitorWnd;
  std::u16string MonitorName;
  ColorPolicy color_policy;
};

// What the Word add-in is to carry over into the PDF.
struct OfficeOptions {
  bool EmbedMetadata = false;
  bool AutoBookmarks = false;
  bool Note = false;
  bool Internet = false;
  bool CrossDocu = false;
  bool CrossRef = false;
  bool TextBoxes = false;
  bool Comments = false;
  bool AutoTags = false;
  // These three only refine AutoTags.
  bool TagTextBox = false;
  bool TagShape = false;
  bool TagInlineShape = false;

  bool IsOn() const {
    return EmbedMetadata || AutoBookmarks || Note || Internet || CrossDocu || CrossRef ||
           TextBoxes || Comments || AutoTags;
  }
};

// These two replace the file.
bool WriteGeneralPageSetting(const GeneralPageSetting& setting, std::u16string_view path);
bool WriteDestinationIni(std::u16string_view destination, std::u16string_view path);

// These two keep the file's other keys. With the options off nothing is written.
bool NameDestination(std::u16string_view destination, std::u16string_view path);
bool WriteWordAddinSettings(const OfficeOptions& options, std::u16string_view path);

// Carries the paper sizes that the user added from one General file to another.
void CopyAddedPapers(const IniFile& from, IniFile& to);

}  // namespace ravelo
