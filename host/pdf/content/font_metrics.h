#pragma once

#include <map>

#include "host/pdf/fonts/face.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// How much room the text of a font dictionary takes, in thousandths of the font size. What the
// dictionary does not tell is estimated.
class FontMetrics {
 public:
  explicit FontMetrics(const Object& font);

  size_t bytes_per_code() const { return composite_ ? 2 : 1; }
  bool vertical() const { return vertical_; }

  double Width(unsigned code) const;
  // Where a glyph of that width may leave ink, from the point where it is shown.
  Rectangle Cell(double width) const;

 private:
  struct Stretch {
    double last_code;
    double width;
  };

  void ReadSimpleWidths(const Object& font, double scale);
  void ReadCompositeWidths(const Object& widths);
  void AddWidths(double first_code, const Object& widths, double scale);
  void ReadHeights(const Object& descriptor);

  bool composite_ = false;
  bool vertical_ = false;
  std::map<double, Stretch> widths_;  // By first code.
  double default_width_ = 0;
  const Face* twin_ = nullptr;  // Measures for a standard font, which needs no widths.
  double top_ = 900;
  double bottom_ = -250;
  double overhang_ = 0;
};

}  // namespace ravelo::pdfhost
