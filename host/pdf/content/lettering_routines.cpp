// Text elements and their fonts.
#include "host/pdf/atoms.h"
#include "host/pdf/content/text_element.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

PDEText PDETextCreate() { return NewForCaller<TextElement>(); }

void PDETextAdd(PDEText text, const char* bytes, size_t size, PDEFont font,
                const PDEGraphicState* state, const PDETextState* text_state,
                ASFixedMatrix matrix) {
  As<TextElement>(text).Add({bytes, size}, As<Font>(font).value, *state,
                            text_state ? *text_state : PDETextState{kFixedOne, kPDETextFill},
                            FromFixed(matrix));
}

PDEFont PDEFontCreateFromCosObj(CosObj font) {
  const Face& face = DocumentFonts::FaceOfRun(font);
  return NewForCaller<Font>(PDSysFontRec{face.description().name, &face});
}

PDEFont PDEFontCreateFromSysFont(PDSysFont font, uint32_t flags) {
  Require(font && !font->face && flags == kPDEFontDoNotEmbed, "not a standard font");
  return NewForCaller<Font>(*font);
}

PDSysEncoding PDSysEncodingCreateFromCMapName(ASAtom name) {
  Require(NameOf(name) == "/Identity-H", "unknown encoding");
  return NewForCaller<Encoding>(name);
}

PDEFont PDEFontCreateFromSysFontAndEncoding(PDSysFont font, PDSysEncoding encoding,
                                            uint32_t flags) {
  Require(font && font->face && flags == kPDEFontEmbedSubset, "not a font to embed");
  Require(encoding && encoding->type == kPDSysEncoding, "no encoding");
  return NewForCaller<Font>(*font);
}

PDEFontInfo PDEFontGetInfo(PDEFont font) {
  const auto& [name, face] = As<Font>(font).value;
  return {ASAtomFromString(name.c_str()), face ? ToFixed(face->description().italic_angle) : 0};
}

EmbeddedFont& FontInDocument(PDEFont font, CosDoc doc) {
  const Face* face = As<Font>(font).value.face;
  Require(face != nullptr, "the font is not embedded");
  return Document::Of(doc).Part<DocumentFonts>().Embedded(*face);
}

uint32_t PDEFontGetCreateNeedFlags(PDEFont font, CosDoc doc) {
  return FontInDocument(font, doc).needs();
}

template <uint32_t kStep>
void CompleteNow(PDEFont font, CosDoc doc) {
  FontInDocument(font, doc).Complete(kStep);
}

}  // namespace

void OfferLetteringRoutines(Tables& tables) {
  RAVELO_OFFER(tables.edit_read, PDEFontGetInfo);
  RAVELO_OFFER(tables.edit_write, PDETextCreate);
  RAVELO_OFFER(tables.edit_write, PDETextAdd);
  RAVELO_OFFER(tables.edit_write, PDEFontCreateFromCosObj);
  RAVELO_OFFER(tables.edit_write, PDEFontCreateFromSysFont);
  RAVELO_OFFER(tables.edit_write, PDEFontCreateFromSysFontAndEncoding);
  RAVELO_OFFER(tables.edit_write, PDSysEncodingCreateFromCMapName);
  RAVELO_OFFER(tables.edit_write, PDEFontGetCreateNeedFlags);
  tables.edit_write.PDEFontCreateWidthsNow = Thunk<CompleteNow<kPDEFontNeedWidths>>::Call;
  tables.edit_write.PDEFontCreateToUnicodeNow = Thunk<CompleteNow<kPDEFontNeedToUnicode>>::Call;
  // What is embedded is always the subset.
  tables.edit_write.PDEFontSubsetNow = Thunk<CompleteNow<kPDEFontNeedEmbed>>::Call;
  tables.edit_write.PDEFontEmbedNow = Thunk<CompleteNow<kPDEFontNeedEmbed>>::Call;
}

}  // namespace ravelo::pdfhost
