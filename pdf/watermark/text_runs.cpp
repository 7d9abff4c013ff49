#include "pdf/watermark/text_runs.h"

#include <algorithm>

#include "platform/surrogates.h"

namespace ravelo {
namespace {

constexpr uint16_t kWidthOfMissingGlyph = 500;

void AssignFontResourceNames(std::span<TextRunRecord> runs) {
  int counter = 0;
  for (TextRunRecord& run : runs) {
    for (TextRunFontTable& table : run.tables) {
      if (table.count <= 0 || !table.used) continue;
      table.resourceName = host::ASAtomFromString(("F" + std::to_string(counter++)).c_str());
    }
  }
}

struct FoundGlyph {
  GlyphRecord glyph;
  const TextRunFontTable* table;  // Null when no font has the character.
};

FoundGlyph LookupGlyph(std::span<const TextRunRecord> runs, char16_t character) {
  for (const TextRunRecord& run : runs) {
    for (const TextRunFontTable& table : run.tables) {
      const size_t i = std::u16string_view(table.characters, table.count).find(character);
      if (i != std::u16string_view::npos) {
        return {{character, table.codes[i], table.widths[i]}, &table};
      }
    }
  }
  return {{character, character, IsLineBreak(character) ? uint16_t{0} : kWidthOfMissingGlyph}};
}

// The widths of the host's runs are those of single characters, but the host joins, kerns and
// combines the characters that it draws in one go: a font's stretch of a line. Measured the same
// way, lines are as wide as what is drawn of them, and aligned lines end where they should. A host
// that cannot measure so leaves the widths of the runs.
void MeasureAsDrawn(TextStampLayout& layout, std::u16string_view text) {
  if (!host::PDTextRunsMeasure.offered()) return;
  size_t start = 0;
  for (const FontSegment& segment : layout.segments) {
    while (start < segment.end) {
      const size_t end = std::min(segment.end, text.find_first_of(u"\r\n", start));
      if (start < end && !segment.font.IsNull()) {
        std::vector<uint16_t> widths(end - start);
        host::PDTextRunsMeasure(segment.font, text.data() + start, end - start, widths.data());
        for (size_t i = start; i < end; ++i) layout.glyphs[i].width = widths[i - start];
      }
      start = std::max(end, start + 1);
    }
  }
}

}  // namespace

bool TextRunCache::Serves(std::u16string_view text, ASAtom font) const {
  if (font != font_) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::u16string_view character = text.substr(i, IsHighSurrogate(text[i]) ? 2 : 1);
    if (text_.find(character) == text_.npos) return false;
  }
  return true;
}

void TextRunCache::CreateFontRuns(CosDoc doc, std::u16string text, ASAtom font) {
  std::u16string undrawn = std::move(undrawn_);
  *this = {};
  undrawn_ = std::move(undrawn);
  runs_.reset(host::PDTextRunsCreate(doc, text.data(), text.size(), font, &run_count_, &box_));
  if (!runs_) throw HostError(0, "no font shows the text");
  AssignFontResourceNames(runs());
  text_ = std::move(text);
  font_ = font;
}

TextStampLayout TextRunCache::LoadFontRuns(CosDoc doc, std::u16string_view text, ASAtom font,
                                           bool per_page) {
  if (!per_page) {
    CreateFontRuns(doc, std::u16string(text), font);
  } else if (!Serves(text, font)) {
    // Roman numerals and letters bring in their characters one by one, so none is dropped again.
    CreateFontRuns(doc, std::u16string(text) + (font == font_ ? text_ : u"") + u"0123456789", font);
  }

  TextStampLayout layout{.ascent = host::ASFixedToFloat(box_.top),
                         .descent = host::ASFixedToFloat(box_.bottom),
                         .codePage = runs().empty() ? uint16_t{0} : runs().front().codePage};
  const TextRunFontTable* current = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t character = text[i];
    auto [glyph, table] = LookupGlyph(runs(), character);
    const bool undrawn = !table && !IsLineBreak(character);
    if (undrawn && !IsLowSurrogate(character)) {
      NoteUndrawn(text.substr(i, IsHighSurrogate(character) ? 2 : 1));
    }
    if (undrawn && current) {
      // Left out of the stretch around it, which the host draws at once: a line that the host
      // keeps whole, such as one of right-to-left text, stays whole.
      glyph.drawn = false;
      glyph.width = 0;
    } else if (layout.segments.empty() || table != current) {
      layout.segments.push_back(table ? FontSegment{0, table->font, table->encodingMode}
                                      : FontSegment{});
      current = table;
    }
    layout.glyphs.push_back(glyph);
    layout.segments.back().end = layout.glyphs.size();
  }
  MeasureAsDrawn(layout, text);
  return layout;
}

void TextRunCache::NoteUndrawn(std::u16string_view character) {
  if (undrawn_.find(character) == undrawn_.npos) undrawn_ += character;
}

std::string EncodeGlyphs(Glyphs glyphs, int32_t mode) {
  std::string bytes;
  for (const GlyphRecord& glyph : glyphs) {
    if (IsLineBreak(glyph.character) || !glyph.drawn) continue;
    const auto high = static_cast<char>(glyph.code >> 8);
    if (mode == kEncodeTwoBytes || (mode == kEncodeMixed && high != 0)) bytes += high;
    bytes += static_cast<char>(glyph.code & 0xFF);
  }
  return bytes;
}

}  // namespace ravelo
