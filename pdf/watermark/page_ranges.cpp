/*
 * Reads a list of page ranges and answers whether a page is in it. ParsePageRanges walks along the
 * text with the Take functions, which shorten the view they are given, and fills the selector.
 * IsPageSelected puts the parity test in front of PageRangeHolds.
 */
#include "pdf/watermark/page_ranges.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"

namespace ravelo {
namespace {

using Text = std::u16string_view;

constexpr Text kBlanks = u" \t\n";
constexpr Text kBetweenItems = u" \t\n,";

// Takes the run of these characters off the front of the text.
Text Take(Text& text, Text characters) {
  const Text run = text.substr(0, text.find_first_not_of(characters));
  text.remove_prefix(run.size());
  return run;
}

std::optional<int> TakeNumber(Text& text) {
  Take(text, kBlanks);
  const Text digits = Take(text, u"0123456789");
  Take(text, kBlanks);
  // No digits means no number, so "3-" and "-3" are refused.
  return digits.empty() ? std::nullopt : std::optional(ParseInt(digits));
}

std::optional<std::pair<int, int>> TakeItem(Text& text) {
  const std::optional<int> first = TakeNumber(text);
  std::optional<int> last = first;
  if (text.starts_with(u'-')) {
    text.remove_prefix(1);
    last = TakeNumber(text);
  }
  // An item has to reach the next comma or the end; "1 2" is refused. A single number is a range
  // from itself to itself.
  if (!first || !last || !(text.empty() || text.starts_with(u','))) return std::nullopt;
  return std::pair(*first, *last);
}

}  // namespace

bool ParsePageRanges(PageSelector& selector, Text text) {
  // Set before reading, so that giving up halfway leaves all pages selected, whatever ranges were
  // already stored.
  selector.allPages = true;
  selector.ranges.clear();
  // Skips runs of commas and blanks, so "1,,2" and a trailing comma are accepted.
  for (Take(text, kBetweenItems); !text.empty(); Take(text, kBetweenItems)) {
    const auto item = TakeItem(text);
    if (!item) return false;
    selector.ranges.push_back(*item);
  }
  selector.allPages = selector.ranges.empty();
  return true;
}

bool PageRangeHolds(const PageSelector& selector, int page) {
  return selector.allPages || std::ranges::any_of(selector.ranges, [&](const auto& range) {
           // A reversed range such as 5-2 is stored as it stands, and holds no page.
           return page >= range.first && page <= range.second;
         });
}

bool IsPageSelected(const PageSelector& selector, int page) {
  // Indexes and page numbers differ in parity: index 0 is page number 1, which is odd, so asking
  // for even numbers excludes it.
  const int other_parity = page % 2 == 0 ? kEvenPageNumbers : kOddPageNumbers;
  return selector.parity != other_parity && PageRangeHolds(selector, page);
}

}  // namespace ravelo
