// What the text of a stamp and the options of its macros have in common.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/text.h"

namespace ravelo {

// The first place of the character that is not between double quotes, or npos.
inline size_t FindOutsideQuotes(std::u16string_view text, char16_t wanted) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    if (text[i] == wanted && !quoted) return i;
  }
  return text.npos;
}

// Takes the next field and the "#" after it off the front of a macro's text, and gives the field
// trimmed. Several "#" in a row count as one.
inline std::u16string_view TakeMacroField(std::u16string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(u'#'), text.size()));
  const std::u16string_view field = text.substr(0, text.find(u'#'));
  text.remove_prefix(std::min(field.size() + 1, text.size()));
  return Trim(field);
}

}  // namespace ravelo
