#pragma once

#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace ravelo::editors {

using Text = std::u16string_view;

struct Key {
  Text name;
  Text fallback;  // What the key's reader takes when it is missing.
  Text section;   // Empty for a key of a list's item.
};

// The values behind one form: an item of a list, or a whole file. It refers to the file, and
// touches only the keys that are set.
class Record {
 public:
  explicit Record(IniFile& file, Text item_section = {})
      : file_(&file), item_section_(item_section) {}

  IniFile& file() const { return *file_; }

  std::u16string Get(const Key& key) const;
  int GetInt(const Key& key) const;
  double GetReal(const Key& key) const;

  void Set(const Key& key, Text value) const;
  void SetNumber(const Key& key, double value) const;

 private:
  Text SectionOf(const Key& key) const { return key.section.empty() ? item_section_ : key.section; }
  std::u16string NumberText(const Key& key) const;

  IniFile* file_;
  std::u16string item_section_;
};

}  // namespace ravelo::editors
