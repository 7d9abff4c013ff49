#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "host/pdf/geometry.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace ravelo::pdfhost {

// Fonts measure in thousandths of their size.
constexpr double kEm = 1000;

struct Glyph {
  uint16_t index = 0;  // 0 is the sign for a missing character.
  uint16_t cid = 0;    // What selects it in an embedded subset.
  uint16_t width = 0;
  Rectangle ink;
};

// One font of an installed file. Any thread may use it.
class Face {
 public:
  struct Description {
    std::string name;  // The PostScript name.
    bool cff = false;  // Else TrueType.
    double ascent = 0;
    double descent = 0;
    double italic_angle = 0;
    Rectangle box;
  };

  // Null for a font that cannot, or may not, be embedded.
  static std::unique_ptr<Face> Open(const std::string& path, int index);
  ~Face();

  const Description& description() const { return description_; }
  const Glyph& GlyphOf(char32_t character) const;
  const Glyph& GlyphAt(uint16_t index) const;
  bool Has(char32_t character) const { return GlyphOf(character).index != 0; }

  // For shaping, in font units; made on first use.
  hb_font_t* ShapingFont() const;
  double Scaled(double font_units) const;

  // A TrueType file, or a bare CFF program, with only these glyph indices.
  std::string Subset(const std::set<uint16_t>& glyphs) const;

 private:
  Face(std::string path, int index) : path_(std::move(path)), index_(index) {}
  bool IsEmbeddable() const;
  void Describe();
  const Glyph& LoadGlyph(uint16_t index) const;

  std::string path_;
  int index_;
  Description description_;
  bool cid_keyed_ = false;

  mutable std::mutex mutex_;  // Guards all below.
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  mutable std::map<char32_t, uint16_t> indices_;
  mutable std::map<uint16_t, Glyph> glyphs_;
  mutable hb_font_t* shaping_font_ = nullptr;
};

}  // namespace ravelo::pdfhost
