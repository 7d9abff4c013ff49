#include "host/pdf/fonts/typesetting.h"

#include <fribidi.h>

#include <algorithm>
#include <iterator>

#include "host/pdf/fonts/installed_fonts.h"
#include "platform/surrogates.h"

namespace ravelo::pdfhost {
namespace {

struct Range {
  char32_t first, last;
  bool Holds(char32_t character) const { return first <= character && character <= last; }
};

constexpr char32_t kReplacement = 0xFFFD;
// The shapes of single Arabic letters within a word.
constexpr Range kJoinedForms[] = {{0xFB50, 0xFBFF}, {0xFE70, 0xFEF4}};
// Controls, joiners, marks of direction and variation selectors.
constexpr Range kUnseen[] = {{0x0000, 0x001F}, {0x007F, 0x009F},  {0x200B, 0x200F},
                             {0x2028, 0x202E}, {0x2060, 0x206F},  {0xFE00, 0xFE0F},
                             {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF}};

bool IsIn(const auto& ranges, char32_t character) {
  return std::ranges::any_of(ranges, [&](Range range) { return range.Holds(character); });
}

}  // namespace

std::u32string Characters(std::u16string_view text) {
  std::u32string characters;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      characters += JoinSurrogates(unit, text[++i]);
    } else {
      characters += IsSurrogate(unit) ? kReplacement : unit;
    }
  }
  return characters;
}

bool HasRightToLeft(std::u32string_view text) {
  return std::ranges::any_of(
      text, [](char32_t character) { return FRIBIDI_IS_RTL(fribidi_get_bidi_type(character)); });
}

std::optional<Letter> LetterOf(const Face& preferred, char32_t character) {
  if (character == U'\t') character = U' ';
  if (IsIn(kUnseen, character)) return std::nullopt;
  const Face& face = FaceWithCharacter(preferred, character);
  return Letter{&face, &face.GlyphOf(character), character};
}

std::vector<Letter> Typeset(const Face& preferred, std::u16string_view line) {
  const std::u32string characters = Characters(line);
  const std::vector<FriBidiChar> logical(characters.begin(), characters.end());
  std::vector<FriBidiChar> visual = logical;
  std::vector<FriBidiStrIndex> origins;
  if (HasRightToLeft(characters)) {
    origins.resize(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                        visual.data(), nullptr, origins.data(), nullptr) == 0) {
      throw std::bad_alloc();
    }
  }

  std::vector<Letter> letters;
  for (size_t i = 0; i < visual.size(); ++i) {
    std::optional<Letter> letter = LetterOf(preferred, visual[i]);
    if (!letter) continue;
    if (!origins.empty() && IsIn(kJoinedForms, visual[i])) letter->character = logical[origins[i]];
    letters.push_back(*letter);
  }
  return letters;
}

}  // namespace ravelo::pdfhost
