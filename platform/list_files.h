// The shape that the setting-set file and the list files share: [General] "Count", and a section
// with a "Title" for each item, counted from 1. Sets name the items of a list by number, so a
// deleted item stays as a gap: a section with an empty title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace ravelo {

// "Control 1", "Control 2", ...
std::u16string ItemSection(int number);

int ItemCount(const IniFile& list);
std::u16string ItemTitle(const IniFile& list, int number);

// The sections of the items that a setting-set file or a list file counts. A garbled count cannot
// conjure up more than a few that are not there.
std::vector<std::u16string> CountedSections(const IniFile& list, int count);

// Whether the item can be used. It may stand beyond a positive count.
bool HasItem(const IniFile& list, int number);

// Every line that an editor writes ends with a line break; a file that was cut off while it was
// written usually does not. Only the last section can have lost keys or a part of a value so, and
// what such an item asks for cannot be told.
bool IsCutOffItem(const IniFile& list, int number);

// The pieces between commas, untrimmed, without empty and repeated ones.
std::vector<std::u16string> SplitUniqueList(std::u16string_view text);

// "red,green,blue" as 0x00BBGGRR. What the text lacks is taken from a middle gray.
uint32_t ParseColor(std::u16string_view text);

// Creates or empties an ini file, leaving only its byte-order mark.
bool CreateUnicodeIniFile(std::u16string_view path);

}  // namespace ravelo
