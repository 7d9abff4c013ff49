// From characters to the glyphs that show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pdf/fonts/face.h"

namespace ravelo::pdfhost {

// A glyph in its place. Lengths are in thousandths of the font size.
struct Letter {
  const Face* face;
  const Glyph* glyph;
  std::u32string text;  // What it reads as: empty for the further glyphs of a cluster.
  int advance = 0;      // How far the next glyph starts from this one.
  int x_offset = 0;     // Where this one is drawn from there.
  int y_offset = 0;
  size_t origin = 0;  // The first unit of the line that it shows.
};

// Surrogate pairs become one character, and a lone half becomes U+FFFD.
std::u32string Characters(std::u16string_view text);

bool HasRightToLeft(std::u32string_view text);

// Whether the face that LetterOf chose draws the character: no installed font may have it.
bool CanDraw(const Face& face, char32_t character);

// In the preferred face, or in another that has the character. None for one that takes no room,
// such as a line break.
std::optional<Letter> LetterOf(const Face& preferred, char32_t character);

// The letters of a line from left to right: right-to-left stretches are turned round, and each
// stretch of one face and script is shaped as a whole, so letters are joined, marks sit on their
// letters, and ligatures and kerning are as the font has them. A character that no font can draw
// is left out.
std::vector<Letter> Typeset(const Face& preferred, std::u16string_view line);

// How far each unit of the line moves on what Typeset draws: a cluster's advance goes to its first
// unit, and the rest have 0.
std::vector<int> UnitAdvances(const Face& preferred, std::u16string_view line);

}  // namespace ravelo::pdfhost
