// Sources for joining, and what other programs find in the results.
#pragma once

#include <string>
#include <vector>

namespace ravelo::test {

using Strings = std::vector<std::string>;

// The catalog is object 1 and the two pages, of 200 by 100 points, are objects 3 and 4. The further
// objects count from 5.
struct TwoPages {
  std::string catalog;
  std::string first_page;
  std::string second_page;
  Strings objects;

  void WriteTo(const std::string& path) const;
};

// A file specification whose data are that object.
std::string Filespec(const std::string& name, int stream);

// Each match of the pattern as its groups, with blanks between them.
Strings Matches(const std::string& text, const std::string& pattern);

// "<shown name> <bytes>" for each, in the order of the name tree.
Strings Attachments(const std::string& path);

// Needs "secret" to open.
void WriteLocked(const std::string& path, const std::string& text);

}  // namespace ravelo::test
