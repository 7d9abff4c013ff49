#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace ravelo {

// Named values under keys such as "HKLM\SOFTWARE\Tavrin\PDF\Tumo"; "@" names a key's default value.
//
// The store is two ini files called registry.ini, with a section for each key: the user's, in the
// state folder, hides values of the shipped one, in the install folder. In a shipped value,
// "$INSTALL/" at the start stands for the install folder. An object is a snapshot of both.
class Registry {
 public:
  using Text = std::u16string_view;

  static Registry Read();

  // Changes the user's values as one step, which no other thread or process interrupts. Failure
  // sets the last error.
  static bool Update(const std::function<void(Registry&)>& change);

  bool HasKey(Text key) const;
  std::optional<std::u16string> Find(Text key, Text name) const;
  std::u16string GetString(Text key, Text name) const;
  int GetInt(Text key, Text name) const;

  void Set(Text key, Text name, Text value);

 private:
  IniFile user_;
};

}  // namespace ravelo
