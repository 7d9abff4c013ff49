// Breaking the glyphs of a stamp into lines, and aligning those.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pdf/watermark/watermark_params.h"

namespace ravelo {

// Glyphs are measured in thousandths of the font size.
constexpr double kGlyphUnits = 1000;

// There is one for each UTF-16 unit of a text.
struct GlyphRecord {
  char16_t character;
  uint16_t code;  // In its font.
  uint16_t width;
  bool drawn = true;  // False for a character that no font has, within a stretch of one font.
};
using Glyphs = std::span<const GlyphRecord>;

inline bool IsLineBreak(char16_t character) { return character == u'\r' || character == u'\n'; }

double SumGlyphWidths(Glyphs glyphs);

struct Lines {
  std::vector<size_t> ends;  // A line's break belongs to it.
  double width;              // In points: the limit, or else that of the widest line.
};

// Breaks at line breaks, and wherever a line would be wider than `limit` points: between words
// where it can. A limit of 0 is the widest that a page's coordinates can express.
Lines BreakLines(Glyphs glyphs, double font_size, double limit = 0);

// How far from the left edge of the lines a line of this width starts.
double LineStartX(const Lines& lines, Side alignment, double line_width);

}  // namespace ravelo
