// Any bytes are the text of a stamp, and a page range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "pdf/host/guarded_call.h"
#include "pdf/watermark/line_breaking.h"
#include "pdf/watermark/page_ranges.h"
#include "pdf/watermark/text_macros.h"
#include "platform/text.h"

namespace ravelo {
namespace {

// Expansion may grow a text at most a hundredfold, so 10 characters give no more than 1000 and an
// empty text stays empty. A host error leaves the lambda before the checks. INT32_MAX catches page
// arithmetic that would overflow by adding one.
void ExpandMacros(const std::u16string& text) {
  constexpr size_t kMostGrowth = 100;
  for (const int32_t page : {0, 27, INT32_MAX}) {
    // There is no host, so the macros that need one fail.
    IgnoreHostError([&] {
      const std::u16string expanded = ExpandTextMacros(
          text, {.resultPath = u"/out/a.pdf", .pageIndex = page, .stampCount = page});
      if (expanded.size() > kMostGrowth * text.size()) std::abort();
      if (text.find(u'%') == text.npos && expanded != text) std::abort();
    });
  }
}

// Each UTF-16 unit becomes one glyph, so the last line must end at the text's size. Even an empty
// text needs one line, ending at 0.
void BreakIntoLines(const std::u16string& text) {
  std::vector<GlyphRecord> glyphs;
  for (const char16_t character : text) glyphs.push_back({character, character, character});
  const Lines lines = BreakLines(glyphs, 10, 3);
  if (!std::ranges::is_sorted(lines.ends) || lines.ends.back() != text.size()) std::abort();
}

void SelectPages(const std::u16string& text) {
  PageSelector selector;
  // When parsing returns false, page index 5 must still be selected; after a success the selection
  // is not checked.
  if (!ParsePageRanges(selector, text) && !IsPageSelected(selector, 5)) std::abort();
}

}  // namespace
}  // namespace ravelo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = ravelo::Utf8ToWide({reinterpret_cast<const char*>(data), size});
  ravelo::ExpandMacros(text);
  ravelo::BreakIntoLines(text);
  ravelo::SelectPages(text);
  return 0;
}
