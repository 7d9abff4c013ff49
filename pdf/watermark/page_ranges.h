// Which pages get a watermark. Pages count from 0.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace ravelo {

// In page numbers, which count from 1. Any other value is every page.
enum PageParity { kOddPageNumbers = 1, kEvenPageNumbers = 2 };

struct PageSelector {
  bool allPages = true;
  int parity = 0;
  std::vector<std::pair<int, int>> ranges;  // Both ends belong to a range.
};

// Reads a text such as "0-2, 4". One without any page selects all, and so does one that cannot be
// read, for which the answer is false.
bool ParsePageRanges(PageSelector& selector, std::u16string_view text);

bool PageRangeHolds(const PageSelector& selector, int page);
// The same, for pages of the right parity.
bool IsPageSelected(const PageSelector& selector, int page);

}  // namespace ravelo
