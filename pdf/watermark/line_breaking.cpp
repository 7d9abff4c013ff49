/*
 * Splits glyphs into lines and works out where an aligned line starts. BreakLines has
 * FindBreakCandidates list the places where a line may end, and hands the stretches between them
 * to a LineFiller as words, in order. The filler ends lines on its own when the limit is passed;
 * BreakLines ends them at hard breaks. A line is stored as the index after its last glyph, so it
 * starts where the one before it ends.
 */
#include "pdf/watermark/line_breaking.h"

#include <algorithm>
#include <string_view>

namespace ravelo {
namespace {

constexpr double kWidestLine = 32768;
// Sums of widths carry rounding errors; without this slack, a line that fits exactly could be
// broken.
constexpr double kTolerance = 0.00001;
constexpr std::u16string_view kBreakBefore = u"([{$+";
constexpr std::u16string_view kBreakAfter = u",.?!-)]}|/;:%";

// A place before which a line may end.
struct Candidate {
  size_t index;
  bool hard;  // A line break, or the end of the text.
};

std::vector<Candidate> FindBreakCandidates(Glyphs glyphs) {
  std::vector<Candidate> candidates;
  // Set by a space, a line break or a closing mark, and used up by the next ordinary character,
  // before which a line may then end. In "a b" the candidates are 1, 2 and the end, 3, so the
  // space is a word of its own.
  bool break_after = false;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const char16_t character = glyphs[i].character;
    // The "\r" has already ended the line; a candidate here would end a second one.
    if (character == u'\n' && i > 0 && glyphs[i - 1].character == u'\r') continue;
    if (IsLineBreak(character) || character == u' ') {
      candidates.push_back({i, IsLineBreak(character)});
      break_after = true;
    } else if (kBreakBefore.find(character) != kBreakBefore.npos) {
      candidates.push_back({i, false});
    } else if (kBreakAfter.find(character) != kBreakAfter.npos) {
      break_after = true;
    } else if (break_after) {
      candidates.push_back({i, false});
      break_after = false;
    }
  }
  // Makes sure that the last line is ended too. Even an empty text gets one line, and "a\n" gets
  // two, the second empty.
  candidates.push_back({glyphs.size(), true});
  return candidates;
}

// Fills lines from the left, a word at a time.
class LineFiller {
 public:
  LineFiller(Glyphs glyphs, double font_size, double limit)
      : glyphs_(glyphs), scale_(font_size / kGlyphUnits), limit_(limit) {}

  double Width(size_t start, size_t end) const {
    return SumGlyphWidths(glyphs_.subspan(start, end - start)) * scale_;
  }

  void AddWord(size_t start, size_t end) {
    const bool fits_a_line = Width(start, end) < limit_;
    for (size_t i = start; i < end; ++i) {
      const double width = Width(i, i + 1);
      filled_ += width;
      if (filled_ - limit_ < kTolerance) continue;
      // A glyph wider than the limit fits nowhere, so it gets a line to itself. Whatever stands
      // before it on the line is ended first.
      if (width > limit_) {
        if (LineStart() != i) EndLine(i);
        EndLine(i + 1);
      } else {
        // The whole word moves down if it can fit on a line and does not already start this one;
        // otherwise it is split before this glyph.
        EndLine(fits_a_line && start > LineStart() ? start : i);
        // Glyphs of the word that were counted on the old line now belong to the new one, so the
        // sum is taken afresh. With a limit of 10 and widths of 3, the fourth glyph of a long word
        // starts a line at 3.
        filled_ = Width(LineStart(), i + 1);
      }
    }
  }

  void EndLine(size_t end) {
    ends_.push_back(end);
    filled_ = 0;
  }

  const std::vector<size_t>& ends() const { return ends_; }

 private:
  size_t LineStart() const { return ends_.empty() ? 0 : ends_.back(); }

  Glyphs glyphs_;
  double scale_;
  double limit_;
  double filled_ = 0;
  std::vector<size_t> ends_;
};

}  // namespace

double SumGlyphWidths(Glyphs glyphs) {
  double sum = 0;
  for (const GlyphRecord& glyph : glyphs) sum += glyph.width;
  return sum;
}

Lines BreakLines(Glyphs glyphs, double font_size, double limit) {
  LineFiller filler(glyphs, font_size, limit > 0 ? limit : kWidestLine);
  double widest = 0;
  size_t hard_start = 0;
  size_t next = 0;
  for (const auto& [index, hard] : FindBreakCandidates(glyphs)) {
    filler.AddWord(next, index);
    next = index;
    if (!hard) continue;
    // Steps over the line break, which stays with the line it ends. The last candidate is the end
    // itself, with nothing to step over.
    next = std::min(index + 1, glyphs.size());
    filler.EndLine(next);
    // Measured between hard breaks, so it does not depend on where the filler broke. It matters
    // just when no limit was given.
    widest = std::max(widest, filler.Width(hard_start, next));
    hard_start = next;
  }
  return {filler.ends(), limit > 0 ? limit : std::min(widest, kWidestLine)};
}

double LineStartX(const Lines& lines, Side alignment, double line_width) {
  // A line wider than the block would give negative room, and starts at 0 instead. With a width of
  // 100, a line of 40 starts at 30 in the middle and at 60 on the high side.
  const double room = std::max(lines.width - line_width, 0.0);
  if (alignment == kLowSide) return 0;
  return alignment == kMiddle ? room / 2 : room;
}

}  // namespace ravelo
