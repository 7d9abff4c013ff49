#pragma once

#include "host/pdf/content/elements.h"
#include "host/pdf/content/graphics_state.h"

namespace ravelo::pdfhost {

class TextElement : public NewElement {
 public:
  TextElement() : NewElement(kPDEText) {}

  void Add(std::string_view codes, const PDSysFontRec& font, PDEGraphicState state,
           const PDETextState& text_state, const QPDFMatrix& matrix);

  Rectangle Box() const override;
  std::string Write(ContentWriter& writer) const override;

 private:
  struct Run {
    GraphicsState state;
    double size;
    int render_mode;
    double stroke_reach;  // How far the stroke may stand out from the outlines.
    QPDFMatrix matrix;
    // Either letters of embedded fonts, or a standard font and its codes.
    std::vector<Letter> letters;
    std::string standard_font;
    std::string codes;

    Rectangle Box() const;
    std::string Show(ContentWriter& writer) const;
  };

  std::vector<Run> runs_;
};

}  // namespace ravelo::pdfhost
