/*
 * Makes a replacement for a font from one installed in the system, and finishes fonts once their
 * text is in place. CreateCjkSubstitute looks for a system font of the same name first, then for
 * one chosen by code page, and builds a PDF font from what it finds. CompleteFontNow is a
 * separate, later call. Host errors are ignored in both, so callers see a null font or an
 * uncompleted step instead of an exception.
 */
#include "pdf/watermark/cjk_fonts.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kFullWidthHyphen = u'\uFF0D';
constexpr char kLastResortFont[] = "Arial";

constexpr std::pair<uint16_t, const char*> kFontsOfCodePages[] = {
    {932, "MS Mincho"}, {936, "SimSun"}, {949, "DotumChe"},
    {950, "MingLiU"},   {874, "Tahoma"}, {1361, "DotumChe"},
};

ASAtom MapGothicFont(const std::string& name) {
  // The two proportional faces are looked up as the fixed-width one; other names pass unchanged.
  const bool is_proportional = name == "MS PGothic" || name == "MS UI Gothic";
  return host::ASAtomFromString(is_proportional ? "MS Gothic" : name.c_str());
}

const char* CjkFontNameForCodePage(uint16_t code_page) {
  for (const auto& [known, name] : kFontsOfCodePages) {
    if (known == code_page) return name;
  }
  return kLastResortFont;
}

// A leading "@" marks a font for vertical writing.
ASAtom FallbackFontAtom(const std::string& name, uint16_t code_page) {
  // The "@" is carried over, so the replacement for a vertical font is looked up as a vertical one
  // too.
  const std::string fallback =
      std::string(name.starts_with('@') ? "@" : "") + CjkFontNameForCodePage(code_page);
  // The caller has already failed to find the font under its own name, so finding it again as its
  // fallback would lead nowhere: SimSun with code page 936 goes on to Arial.
  const bool is_itself = EqualsIgnoreCase(Utf8ToWide(fallback), Utf8ToWide(name));
  return host::ASAtomFromString(is_itself ? kLastResortFont : fallback.c_str());
}

PDSysFont FindSystemFont(ASAtom name, PDDoc doc) {
  const PDSysFont font = host::PDFindSysFont(name, ASAtomNull);
  // The document is asked about just when the search by name alone finds nothing.
  return font ? font : host::PDFindSysFontForDoc(name, doc);
}

HostPdeObject CreateCjkFont(PDSysFont font) {
  if (!font) return nullptr;
  const bool vertical = host::PDSysFontGetAttrs(font).writingMode == kWritingVertical;
  // The Identity CMaps take two-byte codes as glyph selectors directly; H and V differ in writing
  // direction, which has to agree with the system font's.
  const HostPdeObject encoding(host::PDSysEncodingCreateFromCMapName(
      host::ASAtomFromString(vertical ? "Identity-V" : "Identity-H")));
  return HostPdeObject(
      host::PDEFontCreateFromSysFontAndEncoding(font, encoding.get(), kPDEFontEmbedSubset));
}

}  // namespace

bool NeedsCjkSubstitute(Glyphs glyphs) {
  return std::ranges::find(glyphs, kFullWidthHyphen, &GlyphRecord::character) != glyphs.end();
}

HostPdeObject CreateCjkSubstitute(PDEFont font, uint16_t code_page, PDDoc doc) {
  HostPdeObject substitute;
  IgnoreHostError([&] {
    const std::string name = host::ASAtomGetString(host::PDEFontGetInfo(font).name);
    const PDSysFont same = FindSystemFont(MapGothicFont(name), doc);
    substitute =
        CreateCjkFont(same ? same : FindSystemFont(FallbackFontAtom(name, code_page), doc));
  });
  return substitute;
}

void CompleteFontNow(CosDoc doc, PDEFont font) {
  // Read once, before the steps, so what one step does has no influence on which others run. The
  // widths flag starts two of them, widths before subsetting. Errors are caught per step, so a
  // failure does not hold up the next.
  const uint32_t needs = host::PDEFontGetCreateNeedFlags(font, doc);
  const auto step = [&](uint32_t need, const auto& routine) {
    if (needs & need) IgnoreHostError([&] { routine(font, doc); });
  };
  step(kPDEFontNeedWidths, host::PDEFontCreateWidthsNow);
  step(kPDEFontNeedWidths, host::PDEFontSubsetNow);
  step(kPDEFontNeedToUnicode, host::PDEFontCreateToUnicodeNow);
  step(kPDEFontNeedEmbed, host::PDEFontEmbedNow);
}

}  // namespace ravelo
