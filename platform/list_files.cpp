#include "platform/list_files.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace ravelo {

std::u16string ItemSection(int number) { return u"Control " + IntToWString(number); }

int ItemCount(const IniFile& list) { return list.GetInt(u"General", u"Count"); }

std::u16string ItemTitle(const IniFile& list, int number) {
  return list.GetString(ItemSection(number), u"Title");
}

std::vector<std::u16string> CountedSections(const IniFile& list, int count) {
  constexpr int kLastItemWithoutSection = 64;
  std::vector<std::u16string> sections;
  for (int number = 1; number <= count; ++number) {
    std::u16string section = ItemSection(number);
    if (number > kLastItemWithoutSection && !list.HasSection(section)) break;
    sections.push_back(std::move(section));
  }
  return sections;
}

bool HasItem(const IniFile& list, int number) {
  const int count = ItemCount(list);
  return (count > 0 || number <= count) && !ItemTitle(list, number).empty();
}

bool IsCutOffItem(const IniFile& list, int number) {
  return !list.EndsWithLineBreak() && EqualsIgnoreCase(list.LastSectionName(), ItemSection(number));
}

std::vector<std::u16string> SplitUniqueList(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  while (!text.empty()) {
    const std::u16string_view piece = text.substr(0, text.find(u','));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    if (!piece.empty() && std::ranges::find(pieces, piece) == pieces.end()) {
      pieces.emplace_back(piece);
    }
  }
  return pieces;
}

uint32_t ParseColor(std::u16string_view text) {
  constexpr int kGray = 120;
  int red = kGray, green = kGray, blue = kGray;
  // NOLINTNEXTLINE(cert-err34-c): numbers of nine digits cannot overflow.
  std::sscanf(WideToUtf8(text).c_str(), "%9d,%9d,%9d", &red, &green, &blue);
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

bool CreateUnicodeIniFile(std::u16string_view path) { return IniFile().Save(path); }

}  // namespace ravelo
