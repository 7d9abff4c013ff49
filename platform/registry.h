#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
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
  // As Read, but blind to a RegistryOverride.
  static Registry ReadLasting();
  // Whether the user's values can be read whole. When they cannot, they count as missing, and the
  // last error names the file and says why.
  static bool CheckUserValues();

  // Changes the user's values as one step, which no other thread or process interrupts. Failure
  // sets the last error.
  static bool Update(const std::function<void(Registry&)>& change);

  bool HasKey(Text key) const;
  std::optional<std::u16string> Find(Text key, Text name) const;
  std::u16string GetString(Text key, Text name) const;
  int GetInt(Text key, Text name) const;

  void Set(Text key, Text name, Text value);

 private:
  IniFile overrides_;
  IniFile user_;
};

// Values that hide the lasting ones, for all processes, until they are withdrawn. The lasting ones
// are never touched, and the death of the holder withdraws too: nothing can be left behind. There
// is room for one at a time, which its users arrange with a NamedEvent.
class RegistryOverride {
 public:
  ~RegistryOverride() { Withdraw(); }

  // `values` has a section for each key. Failure sets the last error.
  bool Publish(const IniFile& values);

  // Safe in a signal handler.
  void Withdraw();

 private:
  std::string path_;
  Descriptor lock_;
};

}  // namespace ravelo
