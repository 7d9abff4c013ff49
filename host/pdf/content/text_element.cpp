#include "host/pdf/content/text_element.h"

#include <fmt/format.h>

#include <algorithm>

namespace ravelo::pdfhost {
namespace {

// Sharper corners of stroked letters are cut off, so that a tight box holds every stroke.
constexpr ASFixed kMiterLimitOfText = 3 * kFixedOne;

std::u16string Units(std::string_view codes) {
  Require(codes.size() % 2 == 0, "the font has codes of two bytes");
  std::u16string units;
  for (size_t i = 0; i < codes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(codes[i]) << 8 |
                                   static_cast<unsigned char>(codes[i + 1]));
  }
  return units;
}

}  // namespace

void TextElement::Add(std::string_view codes, const PDSysFontRec& font, PDEGraphicState state,
                      const PDETextState& text_state, const QPDFMatrix& matrix) {
  double stroke_reach = 0;
  if (text_state.renderMode != kPDETextFill) {
    state.miterLimit = std::clamp<ASFixed>(state.miterLimit, kFixedOne, kMiterLimitOfText);
    stroke_reach = FromFixed(state.lineWidth) * FromFixed(state.miterLimit) / 2;
  }
  Run run = {GraphicsState(state), FromFixed(text_state.fontSize), text_state.renderMode,
             stroke_reach, matrix};
  if (font.face) {
    run.letters = Typeset(*font.face, Units(codes));
    if (run.letters.empty()) return;
  } else {
    run.standard_font = font.name;
    run.codes = codes;
  }
  runs_.push_back(std::move(run));
}

Rectangle TextElement::Run::Box() const {
  Require(standard_font.empty(), "text in a font that is not embedded cannot be measured");
  const QPDFMatrix to_user = Then({size / kEm, 0, 0, size / kEm, 0, 0}, matrix);
  // The cells stay upright under a slant, which only the ink needs room for.
  QPDFMatrix upright = to_user;
  if (upright.b == 0) upright.c = 0;
  Rectangle cells = kNowhere;
  Rectangle ink = kNowhere;
  double x = 0;
  for (const auto& [face, glyph, character] : letters) {
    const Face::Description& font = face->description();
    cells = Union(cells, Transformed({x, font.descent, x + glyph->width, font.ascent}, upright));
    if (!IsEmpty(glyph->ink)) {
      ink = Union(ink, Transformed(glyph->ink, Then({1, 0, 0, 1, x, 0}, to_user)));
    }
    x += glyph->width;
  }
  return Union(cells, Widened(ink, stroke_reach, stroke_reach));
}

Rectangle TextElement::Box() const {
  Rectangle box = kNowhere;
  for (const Run& run : runs_) box = Union(box, run.Box());
  return box;
}

std::string TextElement::Run::Show(ContentWriter& writer) const {
  DocumentFonts& fonts = writer.document().Part<DocumentFonts>();
  const auto show = [&](const Object& font, const std::string& bytes) {
    return writer.NameOf("/Font", font) + Operands({size}) + "Tf " +
           Object::newString(bytes).unparseBinary() + " Tj ";
  };
  if (!standard_font.empty()) return show(fonts.Standard(standard_font), codes);

  std::string operations;
  for (auto letter = letters.begin(); letter != letters.end();) {
    const Face* face = letter->face;
    EmbeddedFont& font = fonts.Embedded(*face);
    std::string cids;
    for (; letter != letters.end() && letter->face == face; ++letter) {
      font.Use(*letter);
      cids += {static_cast<char>(letter->glyph->cid >> 8), static_cast<char>(letter->glyph->cid)};
    }
    operations += show(font.dictionary(), cids);
  }
  return operations;
}

std::string TextElement::Write(ContentWriter& writer) const {
  std::string operations;
  for (const Run& run : runs_) {
    operations += "q " + run.state.Write(writer) + "BT " + Operands(run.matrix) + "Tm ";
    if (run.render_mode != kPDETextFill) operations += fmt::format("{} Tr ", run.render_mode);
    operations += run.Show(writer) + "ET Q\n";
  }
  return operations;
}

}  // namespace ravelo::pdfhost
