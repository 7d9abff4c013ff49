/*
 * Turns a text into a form by laying it out through the cache and writing it, line by line and
 * font by font, into a single text element. TextWriter must run BuildTextElement before ToForm,
 * because the second measures the element that the first fills and uses the italic angle and
 * substitute fonts gathered on the way. The writer holds references to the parameters and the
 * layout, so both must outlive it.
 */
#include "pdf/watermark/text_form.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "environment/narrow_text.h"
#include "pdf/watermark/cjk_fonts.h"

namespace ravelo {
namespace {

// Bold and italic are drawn with the regular font, so that every font has them.
constexpr double kBoldStrokeBySize = 0.02;
constexpr ASFixed kItalicSlant = kFixedOne / 4;

// Red is in the lowest byte: 0x0000FF gives 1, 0, 0 and 0xFF0000 gives 0, 0, 1.
PDEColorSpec RgbColourSpec(PDEColorSpace rgb, uint32_t color) {
  const auto part = [&](int shift) {
    return host::ASFloatToFixed((color >> shift & 0xFF) / 255.0);
  };
  return {rgb, {part(0), part(8), part(16)}};
}

// Writes a layout into one text element, whose upper left corner is the origin.
class TextWriter {
 public:
  TextWriter(const CTextWatermarkParams& params, PDDoc doc, const TextStampLayout& layout)
      : params_(params), doc_(doc), layout_(layout) {
    state_.fillColorSpec = state_.strokeColorSpec = RgbColourSpec(rgb_.get(), params.color);
    // Outline takes precedence over bold, which would fill the glyphs. Bold at 50 points adds a
    // stroke 1 point wide.
    if (params.outlineOnly) {
      text_state_.renderMode = kPDETextStroke;
    } else if (params.style & kBold) {
      text_state_.renderMode = kPDETextFillAndStroke;
      state_.lineWidth = host::ASFloatToFixed(kBoldStrokeBySize * params.fontSize);
    }
  }

  void BuildTextElement() {
    const Lines lines = BreakLines(layout_.glyphs, params_.fontSize);
    // Starting one ascent below the origin puts the top of the first line at 0. With an ascent of
    // 9 points and a line height of 12, the baselines are at -9, -21 and -33.
    double baseline = -Points(layout_.ascent);
    size_t start = 0;
    for (const size_t end : lines.ends) {
      if (start == end) continue;
      const double width = Points(SumGlyphWidths(Between(start, end)));
      WriteLine(start, end, LineStartX(lines, SidesOfAnchor(params_.anchor).x, width), baseline);
      baseline -= LineHeight();
      start = end;
    }
  }

  CosObject ToForm() const {
    const CosDoc cos = host::PDDocGetCosDoc(doc_);
    const HostPdeObject content(host::PDEContentCreate());
    host::PDEContentAddElem(content.get(), kPDEAfterLast, text_.get());
    ASFixedRect box = host::PDEElementGetBBox(text_.get());
    // A font that leans right has a negative italic angle, and its glyphs can reach past their
    // advance width. At -12 degrees and a line height of 20 points, the box grows by about 4.25
    // points so that the last glyph is not clipped.
    const double overhang = LineHeight() * std::tan(-italic_angle_ * std::numbers::pi / 180);
    box.right = host::ASFloatToFixed(host::ASFixedToFloat(box.right) + overhang);
    const CosObject form = host::PDEContentToCosObj(content.get(), box, cos);
    for (const HostPdeObject& font : created_fonts_) CompleteFontNow(cos, font.get());
    return form;
  }

 private:
  double Points(double glyph_units) const { return glyph_units * params_.fontSize / kGlyphUnits; }
  double LineHeight() const { return Points(layout_.ascent - layout_.descent); }
  Glyphs Between(size_t start, size_t end) const {
    return Glyphs(layout_.glyphs).subspan(start, end - start);
  }

  // Characters that no font has leave a gap.
  void WriteLine(size_t start, size_t end, double x, double baseline) {
    // Cuts the line where the font changes. With segments that end at 4 and 10, a line from 2 to 7
    // is written as 2 to 4 and 4 to 7. The position moves on even past a piece without a font,
    // which leaves the gap.
    for (const FontSegment& segment : layout_.segments) {
      const size_t piece_end = std::min(segment.end, end);
      if (piece_end <= start) continue;
      const Glyphs piece = Between(start, piece_end);
      if (!segment.font.IsNull()) WritePiece(piece, segment, x, baseline);
      x += Points(SumGlyphWidths(piece));
      start = piece_end;
    }
  }

  void WritePiece(Glyphs piece, const FontSegment& segment, double x, double baseline) {
    const std::string bytes = EncodeGlyphs(piece, segment.encodingMode);
    if (bytes.empty()) return;
    const HostPdeObject own_font(host::PDEFontCreateFromCosObj(segment.font));
    PDEFont font = own_font.get();
    if (NeedsCjkSubstitute(piece)) {
      // Without a substitute the run's own font stays in use. A substitute is kept in
      // created_fonts_ because ToForm still has to complete it.
      if (HostPdeObject substitute = CreateCjkSubstitute(font, layout_.codePage, doc_)) {
        font = created_fonts_.emplace_back(std::move(substitute)).get();
      }
    }
    // The slant moves a point to the right by a quarter of its height above the baseline, so the
    // baseline itself stays put.
    const ASFixed slant = params_.style & kItalic ? kItalicSlant : 0;
    host::PDETextAdd(
        text_.get(), bytes.data(), bytes.size(), font, &state_, &text_state_,
        {kFixedOne, 0, slant, kFixedOne, host::ASFloatToFixed(x), host::ASFloatToFixed(baseline)});
    italic_angle_ = host::ASFixedToFloat(host::PDEFontGetInfo(font).italicAngle);
  }

  const CTextWatermarkParams& params_;
  PDDoc doc_;
  const TextStampLayout& layout_;
  HostPdeObject rgb_{host::PDEColorSpaceCreateFromName(host::ASAtomFromString("DeviceRGB"))};
  HostPdeObject text_{host::PDETextCreate()};
  PDEGraphicState state_ = host::PDEDefaultGState();
  // Reads params_, which must therefore stay declared before it.
  PDETextState text_state_{host::ASFloatToFixed(params_.fontSize), kPDETextFill};
  std::vector<HostPdeObject> created_fonts_;
  double italic_angle_ = 0;  // Of the last font.
};

}  // namespace

CosObject BuildTextForm(const CTextWatermarkParams& params, PDDoc doc, std::u16string_view text,
                        TextRunCache& cache, bool per_page) {
  // Returns before the cache is asked, so an empty text does not replace the runs it holds.
  if (text.empty()) return {};
  const ASAtom font = host::ASAtomFromString(WideToAnsi(params.fontName).c_str());
  const TextStampLayout layout =
      cache.LoadFontRuns(host::PDDocGetCosDoc(doc), text, font, per_page);
  TextWriter writer(params, doc, layout);
  writer.BuildTextElement();
  return writer.ToForm();
}

}  // namespace ravelo
