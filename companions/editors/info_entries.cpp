/*
 * Reads and writes the entries of the information section, which are lines of the form name=value,
 * and keeps standard names apart from custom ones. Both setters go through ReplaceEntries, which
 * compares old and new entries as whole lines and touches only those that differ. The setters do
 * not run CheckCustomEntries, so that is for the caller to do first.
 */
#include "companions/editors/info_entries.h"

#include <algorithm>
#include <set>

#include "platform/text.h"

namespace ravelo::editors {
namespace {

// These are the names that have fields on the Description page. One that is added there belongs
// here too, or it would also be listed as a custom entry. The comparison is exact, including case.
constexpr Text kStandardNames[] = {u"Title",    u"Subject", u"Author",  u"Keywords",
                                   u"Producer", u"Creator", u"BaseURL", u"Lang"};

bool IsStandard(Text name) {
  return std::ranges::find(kStandardNames, name) != std::end(kStandardNames);
}

// This undoes the split in AllEntries exactly, with nothing trimmed, so the result can be used to
// find the line in the file.
std::u16string LineOf(const InfoEntry& entry) { return entry.name + u'=' + entry.value; }

std::vector<InfoEntry> AllEntries(const IniFile& file) {
  std::vector<InfoEntry> entries;
  for (const std::u16string& line : file.SectionLines(kInfoSection)) {
    // The first = divides the line, so "a=b=c" is the name "a" with the value "b=c".
    const size_t equals = line.find(u'=');
    if (equals != line.npos) entries.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  return entries;
}

// The reader stops at a line that is no entry, and would miss what is written after it.
void TurnStrayLinesIntoComments(IniFile& file) {
  for (const std::u16string& line : file.SectionLines(kInfoSection)) {
    if (line.find(u'=') == line.npos) file.ReplaceLine(kInfoSection, line, u"; " + line);
  }
}

// Entries that stay keep their lines, and new ones take the lines of those that go, so that a
// comment stays with the entry that it speaks of.
void ReplaceEntries(IniFile& file, const std::vector<InfoEntry>& old_entries,
                    const std::vector<InfoEntry>& new_entries) {
  TurnStrayLinesIntoComments(file);
  std::vector<std::u16string> going, coming;
  std::ranges::transform(old_entries, std::back_inserter(going), LineOf);
  for (const InfoEntry& entry : new_entries) {
    const auto stays = std::ranges::find(going, LineOf(entry));
    if (stays != going.end()) {
      // Each match uses up one old line. Of two equal old lines and one such new entry, one stays
      // and the other is left to go.
      going.erase(stays);
    } else {
      coming.push_back(LineOf(entry));
    }
  }
  // Lines are paired by position. If A=1 and B=2 go and C=3 comes, C=3 replaces A=1 and B=2 is
  // removed.
  for (size_t i = 0; i < std::max(going.size(), coming.size()); ++i) {
    if (i >= going.size()) {
      file.AddLine(kInfoSection, coming[i]);
    } else if (i >= coming.size()) {
      file.RemoveLine(kInfoSection, going[i]);
    } else {
      file.ReplaceLine(kInfoSection, going[i], coming[i]);
    }
  }
}

std::vector<InfoEntry> EntriesNamed(const IniFile& file, Text name) {
  std::vector<InfoEntry> entries = AllEntries(file);
  std::erase_if(entries, [&](const InfoEntry& entry) { return entry.name != name; });
  return entries;
}

// A format that takes the entry's name; empty when the entry is sound.
Text ComplaintAbout(const InfoEntry& entry) {
  // Trimming makes a blank name count as empty, and keeps leading spaces from hiding a ; or [.
  const Text name = Trim(entry.name);
  if (name.empty()) return u"Every custom entry needs a name.";
  if (IsStandard(entry.name)) return u"\"%s\" is a standard entry, which has a field of its own.";
  // With = in it, a name would not survive reading: "a=b" with the value "c" would come back as
  // "a" with "b=c".
  if (name.starts_with(u';') || name.starts_with(u'[') || name.find(u'=') != name.npos) {
    return u"\"%s\": a name cannot contain = or begin with ; or [.";
  }
  // A line break would spread the entry over two lines of the file. The number in the message has
  // to change along with kLongestInfoText.
  if (LineOf(entry).find_first_of(u"\r\n") != Text::npos ||
      std::max(entry.name.size(), entry.value.size()) > kLongestInfoText) {
    return u"\"%s\": a name or a value is one line of at most 127 characters.";
  }
  return {};
}

}  // namespace

std::u16string GetInfoEntry(const IniFile& file, Text name) {
  const std::vector<InfoEntry> entries = EntriesNamed(file, name);
  // Where a name occurs more than once, the last entry counts.
  return entries.empty() ? u"" : entries.back().value;
}

void SetInfoEntry(IniFile& file, Text name, Text value) {
  // All entries of this name give way to one, so duplicates go: setting Title to B where the file
  // has Title=A and Title=B keeps the second line and removes the first.
  ReplaceEntries(file, EntriesNamed(file, name), {{std::u16string(name), std::u16string(value)}});
}

std::vector<InfoEntry> GetCustomEntries(const IniFile& file) {
  std::vector<InfoEntry> entries = AllEntries(file);
  std::erase_if(entries, [](const InfoEntry& entry) { return IsStandard(entry.name); });
  return entries;
}

void SetCustomEntries(IniFile& file, const std::vector<InfoEntry>& entries) {
  // Only custom entries are handed over as old ones, so the lines of standard entries stay as they
  // are.
  ReplaceEntries(file, GetCustomEntries(file), entries);
}

std::u16string CheckCustomEntries(const std::vector<InfoEntry>& entries) {
  std::set<Text> names;
  for (const InfoEntry& entry : entries) {
    // insert reports false for a name already seen, so the second of two equal names gets the
    // complaint.
    const Text complaint = names.insert(entry.name).second
                               ? ComplaintAbout(entry)
                               : u"There are two custom entries named \"%s\".";
    if (!complaint.empty()) return FormatText(complaint, {entry.name});
  }
  return {};
}

}  // namespace ravelo::editors
