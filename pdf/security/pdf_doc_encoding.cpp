#include "pdf/security/pdf_doc_encoding.h"

#include <algorithm>

#include "platform/text.h"

namespace ravelo {
namespace {

// The two runs of codes whose characters are not those of Latin-1; 0 where a code has none.
struct Run {
  unsigned char first_code;
  std::u16string_view characters;
};
constexpr char16_t kFrom80[] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};
constexpr Run kRuns[] = {
    {0x18, u"\u02D8\u02C7\u02C6\u02D9\u02DD\u02DB\u02DA\u02DC"},
    {0x80, {kFrom80, std::size(kFrom80)}},
};

// Latin-1 characters at their own codes, which the encoding shares.
bool HasItsLatin1Code(char16_t character) {
  constexpr char16_t kSoftHyphen = 0xAD;
  return character < 0x18 || (character >= 0x20 && character < 0x7F) ||
         (character > 0xA0 && character <= 0xFF && character != kSoftHyphen);
}

}  // namespace

std::optional<std::string> ToPdfDocEncoding(std::string_view utf8) {
  std::string encoded;
  // A byte that is not UTF-8 comes back as a lone surrogate, which no code stands for.
  for (const char16_t character : Utf8ToWide(utf8)) {
    if (HasItsLatin1Code(character)) {
      encoded += static_cast<char>(character);
      continue;
    }
    const auto run = std::ranges::find_if(kRuns, [&](const Run& each) {
      return each.characters.find(character) != each.characters.npos;
    });
    if (run == std::end(kRuns)) return std::nullopt;
    encoded += static_cast<char>(run->first_code + run->characters.find(character));
  }
  return encoded;
}

}  // namespace ravelo
