/*
 * Works out how much room shown text takes from what a font dictionary says. The constructor
 * chooses the source of the widths: a Type3 font's own glyph space, the CID widths of a composite
 * font, a simple font's /Widths, or an installed face in place of a standard font. It also settles
 * the heights and the overhang. After that nothing changes: Width looks up a code, and Cell makes
 * a rectangle of a width.
 */
#include "host/pdf/content/font_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/pdf/fonts/installed_fonts.h"

namespace ravelo::pdfhost {
namespace {

constexpr double kUsualWidth = 600;
constexpr double kUsualSlant = 12;
constexpr double kSteepestSlant = 30;
constexpr double kDeepestDescender = -300;

std::string NameIn(const Object& font, const std::string& key) {
  Object name = Get(font, key);
  return name.isName() ? name.getName() : "";
}

bool Mentions(const std::string& name, const char* part) { return name.find(part) != name.npos; }

bool IsSlanted(const std::string& name) {
  return Mentions(name, "Italic") || Mentions(name, "Oblique");
}

const Face* TwinOfStandardFont(const std::string& name) {
  // "Times-BoldItalic" leads to "LiberationSerif-BoldItalic", and a name with neither Courier nor
  // Times in it to the sans family.
  const std::string family = Mentions(name, "Courier") ? "LiberationMono"
                             : Mentions(name, "Times") ? "LiberationSerif"
                                                       : "LiberationSans";
  const std::string style =
      std::string(Mentions(name, "Bold") ? "Bold" : "") + (IsSlanted(name) ? "Italic" : "");
  return FindFace(style.empty() ? family : family + "-" + style);
}

}  // namespace

FontMetrics::FontMetrics(const Object& font) {
  const std::string type = NameIn(font, "/Subtype");
  Object descriptor = Get(font, "/FontDescriptor");
  if (type == "/Type3") {
    // A Type3 font measures in a glyph space of its own, so box and widths go through its matrix
    // before they are scaled to the em. An empty box leaves the default heights.
    const QPDFMatrix matrix = Get(font, "/FontMatrix").getArrayAsMatrix();
    const Rectangle box = matrix.transformRectangle(Get(font, "/FontBBox").getArrayAsRectangle());
    if (!IsEmpty(box)) {
      top_ = box.ury * kEm;
      bottom_ = box.lly * kEm;
    }
    ReadSimpleWidths(font, matrix.a * kEm);
    return;
  }
  if (const Objects descendants = Items(Get(font, "/DescendantFonts")); !descendants.empty()) {
    const Object& descendant = descendants.front();
    const std::string encoding = NameIn(font, "/Encoding");
    composite_ = true;
    vertical_ = encoding.ends_with("-V");
    descriptor = Get(descendant, "/FontDescriptor");
    default_width_ = NumberOr(Get(descendant, "/DW"), kEm);
    // With any other encoding, the codes are not the CIDs that the widths are listed by.
    if (encoding.starts_with("/Identity")) ReadCompositeWidths(Get(descendant, "/W"));
  } else if (Get(font, "/Widths").isArray()) {
    default_width_ = NumberOr(Get(descriptor, "/MissingWidth"), 0);
    ReadSimpleWidths(font, 1);
  } else {
    default_width_ = kUsualWidth;
    // If no face is found, twin_ stays null and Width falls back on kUsualWidth, as no widths are
    // listed.
    twin_ = TwinOfStandardFont(NameIn(font, "/BaseFont"));
  }
  ReadHeights(descriptor);
  const double slant = NumberOr(Get(descriptor, "/ItalicAngle"),
                                IsSlanted(NameIn(font, "/BaseFont")) ? kUsualSlant : 0);
  // This needs top_ as ReadHeights leaves it. /ItalicAngle is negative for a font that leans
  // right, hence the absolute value, and the cap keeps the tangent small. A top of 900 at 12
  // degrees gives about 191.
  overhang_ = top_ * std::tan(std::min(std::abs(slant), kSteepestSlant) * std::numbers::pi / 180);
}

void FontMetrics::ReadSimpleWidths(const Object& font, double scale) {
  AddWidths(NumberOr(Get(font, "/FirstChar"), 0), Get(font, "/Widths"), scale);
}

// A series of `first [width ...]` and `first last width`.
void FontMetrics::ReadCompositeWidths(const Object& widths) {
  Objects items = Items(widths);
  // In "1 [500 600] 10 20 700", code 1 gets 500, code 2 gets 600, and 10 to 20 share 700. The
  // second form takes three items, hence the extra step; one that lacks its width is dropped.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    const double first = NumberOr(items[i], 0);
    if (items[i + 1].isArray()) {
      AddWidths(first, items[i + 1], 1);
    } else if (i + 2 < items.size()) {
      widths_[first] = {NumberOr(items[i + 1], 0), NumberOr(items[i + 2], 0)};
      ++i;
    }
  }
}

void FontMetrics::AddWidths(double first_code, const Object& widths, double scale) {
  double code = first_code;
  for (const Object& width : Items(widths)) {
    widths_[code] = {code, NumberOr(width, 0) * scale};
    ++code;
  }
}

// The ascent leaves accents out, and the box may hold a few huge glyphs: the truth is in between.
void FontMetrics::ReadHeights(const Object& descriptor) {
  const Rectangle box = Get(descriptor, "/FontBBox").getArrayAsRectangle();
  // Without a usable box the default heights stay, even if the descriptor has an /Ascent.
  if (IsEmpty(box)) return;
  top_ = std::max(NumberOr(Get(descriptor, "/Ascent"), 0), std::min(box.ury, kEm));
  // A /Descent of -200 with a box down to -900 gives -300, while a box down to -250 gives -250.
  bottom_ =
      std::min(NumberOr(Get(descriptor, "/Descent"), 0), std::max(box.lly, kDeepestDescender));
}

double FontMetrics::Width(unsigned code) const {
  if (twin_) return twin_->GlyphOf(code).width;
  // Only the last stretch that starts at or before the code can hold it. With stretches 10 to 20
  // and 30 to 30, code 25 steps back to the first, which ends too early, and gets the default
  // width.
  auto stretch = widths_.upper_bound(code);
  if (stretch == widths_.begin() || (--stretch)->second.last_code < code) return default_width_;
  return stretch->second.width;
}

Rectangle FontMetrics::Cell(double width) const {
  // In vertical writing the glyph is centred on the point where it is shown and hangs one em below
  // it.
  if (vertical_) return {-width / 2, -kEm, width / 2, 0};
  return {0, bottom_, width + overhang_, top_};
}

}  // namespace ravelo::pdfhost
