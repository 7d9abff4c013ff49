#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace ravelo {

// An ini file in memory: load it, read and change it, save it.
//
// Files are UTF-16LE with a byte-order mark, or UTF-8. Sections and keys match in any letter case,
// and the first match counts. Values lose the white space and one pair of quotes around them.
// Order, comments, encoding and line ends survive a save; a new file is UTF-16LE.
class IniFile {
 public:
  using Text = std::u16string_view;

  // A missing or unreadable file loads as an empty one and leaves the last error alone, and so does
  // one of more than kLargestFile bytes, which no settings file reaches.
  static constexpr size_t kLargestFile = 16 << 20;
  static IniFile Load(Text path);
  static IniFile Parse(std::string_view bytes);

  std::optional<std::u16string> Find(Text section, Text key) const;
  std::u16string GetString(Text section, Text key, Text fallback = {}) const;
  // An empty value counts as missing, and text that is no number as 0.
  int GetInt(Text section, Text key, int fallback = 0) const;
  bool GetBool(Text section, Text key, bool fallback = false) const;

  bool HasSection(Text section) const;
  // The name of the file's last section; empty when it has none.
  Text LastSectionName() const;
  // Whether the file is empty or its last line has a line break, as every line that Save writes
  // does. A file that was cut off while it was written usually does not.
  bool EndsWithLineBreak() const { return ends_with_line_break_; }
  // The section's lines as they stand, without blank lines and comments.
  std::vector<std::u16string> SectionLines(Text section) const;

  void SetString(Text section, Text key, Text value);
  void SetInt(Text section, Text key, int value);
  void SetBool(Text section, Text key, bool value);

  // For a section whose lines count as they stand. Changing one that is not there does nothing.
  void AddLine(Text section, Text line);
  void ReplaceLine(Text section, Text line, Text replacement);
  void RemoveLine(Text section, Text line);

  // Gives the section every line of that section of `source`, comments too, just as they stand: a
  // last line without a line break keeps that lack for as long as it stays the file's last.
  void CopySection(Text section, const IniFile& source, Text source_section);
  // Puts the section at the end of the file.
  void MoveSectionToEnd(Text section);

  // What Save writes. A last line without a line break is written so while nothing changes it.
  std::string Bytes() const;

  // Replaces the file atomically. It fails, with the last error set, also when a key or value was
  // set that a line cannot hold: a line break in it would smuggle in other keys.
  bool Save(Text path, FileAccess access = FileAccess::kUsual) const;

 private:
  enum class Encoding { kUtf16, kUtf8, kUtf8WithMark };

  struct Section {
    std::u16string heading;  // The whole line; empty for the lines before the first heading.
    std::u16string name;
    std::vector<std::u16string> lines;
    bool cut = false;  // Its last line had no line break, and nothing has changed it since.
  };

  const Section* FindSection(Text name) const;
  // To be changed, which gives a cut last line its line break.
  Section* FindSection(Text name);
  Section& FindOrAddSection(Text name);
  void Reindex();

  std::vector<Section> sections_{1};
  // The first section of each name, by its name in lower case, so that a lookup takes no longer in
  // a file of thousands of sections.
  std::unordered_map<std::u16string, size_t> index_;
  Encoding encoding_ = Encoding::kUtf16;
  Text line_end_ = u"\r\n";
  bool storable_ = true;
  bool ends_with_line_break_ = true;
};

}  // namespace ravelo
