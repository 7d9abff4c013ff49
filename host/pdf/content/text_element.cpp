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

// The operand of TJ: the glyphs' codes, and wherever a glyph stands elsewhere than the widths
// before it take it, how far to move there, in thousandths of the size with the sign turned.
class ShownGlyphs {
 public:
  void Add(const Letter& letter) {
    Move(letter.x_offset);
    codes_ += {static_cast<char>(letter.glyph->cid >> 8), static_cast<char>(letter.glyph->cid)};
    move_ = letter.advance - letter.glyph->width - letter.x_offset;
  }

  // The last move is kept too: the glyphs that follow start where this array leaves off.
  std::string Array() {
    Move(0);
    FlushCodes();
    return "[" + array_ + "]";
  }

 private:
  void Move(int distance) {
    move_ += distance;
    if (move_ == 0) return;
    FlushCodes();
    array_ += std::to_string(-move_) + " ";
    move_ = 0;
  }

  void FlushCodes() {
    if (codes_.empty()) return;
    array_ += Object::newString(codes_).unparseBinary() + " ";
    codes_.clear();
  }

  std::string array_;
  std::string codes_;
  int move_ = 0;  // Still to be made before the next glyph.
};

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
  for (const Letter& letter : letters) {
    const Face::Description& font = letter.face->description();
    cells = Union(cells, Transformed({x, font.descent, x + letter.advance, font.ascent}, upright));
    if (!IsEmpty(letter.glyph->ink)) {
      const QPDFMatrix place = {
          1, 0, 0, 1, x + letter.x_offset, static_cast<double>(letter.y_offset)};
      ink = Union(ink, Transformed(letter.glyph->ink, Then(place, to_user)));
    }
    x += letter.advance;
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
  if (!standard_font.empty()) {
    return writer.NameOf("/Font", fonts.Standard(standard_font)) + Operands({size}) + "Tf " +
           Object::newString(codes).unparseBinary() + " Tj ";
  }

  std::string operations;
  const Face* face = nullptr;
  int rise = 0;
  for (auto letter = letters.begin(); letter != letters.end();) {
    EmbeddedFont& font = fonts.Embedded(*letter->face);
    if (letter->face != face) {
      operations += writer.NameOf("/Font", font.dictionary()) + Operands({size}) + "Tf ";
    }
    if (letter->y_offset != rise) operations += Operands({size * letter->y_offset / kEm}) + "Ts ";
    face = letter->face;
    rise = letter->y_offset;
    ShownGlyphs shown;
    for (; letter != letters.end() && letter->face == face && letter->y_offset == rise; ++letter) {
      font.Use(*letter);
      shown.Add(*letter);
    }
    operations += shown.Array() + " TJ ";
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
