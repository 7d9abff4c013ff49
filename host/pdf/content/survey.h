#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo::pdfhost {

using NameSet = std::set<std::string, std::less<>>;

// What one must know of a content to put something beside it. Every stamped page is surveyed, so
// this is one quick pass over the bytes that makes no tokens. It throws for a content with millions
// of findings.
struct Survey {
  explicit Survey(std::string_view content);

  // Blanks the Q that have no q. Viewers pass them over, but behind another q they would count.
  void DropSurplusRestores(std::string& content) const;

  // What ends the tokens that the content leaves open: strings, arrays, dictionaries, an inline
  // image. Empty when there are none, else it begins with a line break.
  std::string token_closers;
  // What ends the rest that it leaves open: a path, text, marked content, saved states. It begins
  // with a line break.
  std::string closers;
  std::vector<size_t> surplus_restores;
  // Whether an operator lacks operands, after which poppler draws nothing more of the content, nor
  // of what follows it in the same drawing.
  bool stops_drawing = false;
  NameSet names;  // Each with its slash.
};

}  // namespace ravelo::pdfhost
