// From characters to the glyphs that show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pdf/fonts/face.h"

namespace ravelo::pdfhost {

struct Letter {
  const Face* face;
  const Glyph* glyph;
  char32_t character;  // What it reads as.
};

// Surrogate pairs become one character, and a lone half becomes U+FFFD.
std::u32string Characters(std::u16string_view text);

bool HasRightToLeft(std::u32string_view text);

// In the preferred face, or in another that has the character. None for one that takes no room,
// such as a line break.
std::optional<Letter> LetterOf(const Face& preferred, char32_t character);

// The letters of a line from left to right: right-to-left stretches are turned round, and Arabic
// letters are joined.
std::vector<Letter> Typeset(const Face& preferred, std::u16string_view line);

}  // namespace ravelo::pdfhost
