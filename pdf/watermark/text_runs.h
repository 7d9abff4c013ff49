// Finding a font, a code and a width for each character of a stamp.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/host/cos.h"
#include "pdf/watermark/line_breaking.h"

namespace ravelo {

// Characters in a row that share a font.
struct FontSegment {
  size_t end;
  CosObject font;  // The null object for characters that no font has.
  int32_t encodingMode;
};

struct TextStampLayout {
  std::vector<GlyphRecord> glyphs;
  std::vector<FontSegment> segments;
  double ascent;   // In glyph units.
  double descent;  // Below 0.
  uint16_t codePage;
};

// Keeps the host's latest answer, so that numbering a long document asks for fonts about once. It
// serves one document.
class TextRunCache {
 public:
  // `per_page` says that like texts will follow. May throw a HostError.
  TextStampLayout LoadFontRuns(CosDoc doc, std::u16string_view text, ASAtom font, bool per_page);

  // The characters of every text so far that no font has, each once, as they came.
  const std::u16string& undrawn() const { return undrawn_; }

 private:
  std::span<TextRunRecord> runs() const { return {runs_.get(), static_cast<size_t>(run_count_)}; }
  bool Serves(std::u16string_view text, ASAtom font) const;
  void CreateFontRuns(CosDoc doc, std::u16string text, ASAtom font);
  void NoteUndrawn(std::u16string_view character);

  HostTextRuns runs_;
  ASInt32 run_count_ = 0;
  ASFixedRect box_{};
  // What the runs were made for.
  std::u16string text_;
  ASAtom font_ = ASAtomNull;
  std::u16string undrawn_;
};

// The bytes that show the glyphs, without their line breaks, in a font of that encoding mode.
std::string EncodeGlyphs(Glyphs glyphs, int32_t mode);

}  // namespace ravelo
