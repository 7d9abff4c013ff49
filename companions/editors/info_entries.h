// The section [Document Info] follows rules of its own: letter case matters in a name, nothing is
// trimmed or unquoted, and the last line with a name counts.
#pragma once

#include <string>
#include <vector>

#include "companions/editors/record.h"

namespace ravelo::editors {

constexpr Text kInfoSection = u"Document Info";

// The reader cuts longer names and values.
constexpr int kLongestInfoText = 127;

struct InfoEntry {
  std::u16string name;
  std::u16string value;
};

std::u16string GetInfoEntry(const IniFile& file, Text name);
void SetInfoEntry(IniFile& file, Text name, Text value);

// The entries whose names are not among the standard ones.
std::vector<InfoEntry> GetCustomEntries(const IniFile& file);
void SetCustomEntries(IniFile& file, const std::vector<InfoEntry>& entries);

// Why these cannot be stored as custom entries; empty when they can.
std::u16string CheckCustomEntries(const std::vector<InfoEntry>& entries);

}  // namespace ravelo::editors
