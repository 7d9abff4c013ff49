// The macros in the text of a stamp, such as "Page %P% of %N%". docs/watermarks.md lists them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ravelo/host/core.h"

namespace ravelo {

// The page that a stamp is made for.
struct StampContext {
  PDDoc doc = nullptr;
  std::u16string_view resultPath;  // Where the document will end up; empty for its own file.
  int32_t pageIndex = 0;
  int32_t sequenceBase = 0;
  int32_t stampCount = 0;      // How many pages were stamped before this one.
  int32_t firstRangePage = 0;  // The page that has the number 1.
};

// Whether the text differs from page to page.
bool HasPageMacro(std::u16string_view text);

// No text is wrong: an unknown or unfinished macro stays, without its percent signs. May throw a
// HostError.
std::u16string ExpandTextMacros(std::u16string_view text, const StampContext& context);

}  // namespace ravelo
