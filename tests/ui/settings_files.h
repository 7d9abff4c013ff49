// A user's settings in "user/" and the shipped ones in "shipped/".
#pragma once

#include <map>
#include <string>

#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

inline std::string Absolute(const std::string& path) { return WideToUtf8(Wide(path)); }

// A section whose set names the user's four lists.
inline std::string SetSection(int number, const std::string& lines) {
  return "[Control " + std::to_string(number) + "]\n" + lines +
         "\nWMINI=" + Absolute("user/WatermarkControls.ini") +
         "\nSECURITYINI=" + Absolute("user/SecurityControls.ini") +
         "\nFONTINI=" + Absolute("user/FontEmbed.ini") +
         "\nCOMPRESSIONINI=" + Absolute("user/Compression.ini") + "\n";
}

// Each of the user's lists has the items "One" and "Two"; the one shipped set is "Factory".
inline void WriteSettings(const std::string& sets) {
  for (const std::string name :
       {"WatermarkControls.ini", "SecurityControls.ini", "FontEmbed.ini", "Compression.ini"}) {
    Write("user/" + name, "[General]\nCount=2\n[Control 1]\nTitle=One\n[Control 2]\nTitle=Two\n");
    Write("shipped/" + name, "[General]\nCount=1\n[Control 1]\nTitle=Shipped\n");
  }
  Write("shipped/Sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=Factory\nFONTSECTION=1\n");
  Write("user/Sets.ini", sets);
}

// The bytes of each file in a folder, by its name.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : List(folder)) files[name] = Read(folder + '/' + name);
  return files;
}

}  // namespace ravelo::test
