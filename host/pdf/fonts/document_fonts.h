// The fonts that the host adds to a document: each one once, however many pages use it.
#pragma once

#include <map>
#include <string>

#include "host/pdf/document.h"
#include "host/pdf/fonts/typesetting.h"
#include "host/pdf/objects.h"

// An installed font, or, without a face, one of the standard fonts.
struct PDSysFontRec {
  std::string name;
  const ravelo::pdfhost::Face* face = nullptr;
};

namespace ravelo::pdfhost {

// A Type 0 font whose two-byte codes are its glyphs' CIDs. Its dictionary can be referred to from
// the start, and gets what depends on the glyphs in use when it is completed.
class EmbeddedFont {
 public:
  EmbeddedFont(Document& document, const Face& face);

  const Object& dictionary() const { return font_; }
  void Use(const Letter& letter);

  // Both speak in kPDEFontNeed... flags. Completing does those of the steps that are needed.
  uint32_t needs() const { return needs_; }
  void Complete(uint32_t steps);

 private:
  void WriteWidths();
  void WriteToUnicode();
  void WriteProgram();

  Document& document_;
  const Face& face_;
  Object descriptor_;
  Object descendant_;
  Object font_;
  std::map<uint16_t, Letter> used_;  // By CID.
  uint32_t needs_ = 0;
};

class DocumentFonts : public DocumentPart {
 public:
  explicit DocumentFonts(Document& document) : document_(document) {}

  EmbeddedFont& Embedded(const Face& face);
  // Null for a dictionary that is none of the embedded fonts.
  const Face* FaceOf(const Object& dictionary) const;
  // The face of a font that text runs gave out; raises for any other.
  static const Face& FaceOfRun(CosObj font);
  // The dictionary of a standard font.
  Object Standard(const std::string& name);

  void BeforeSave() override;

 private:
  Document& document_;
  std::map<const Face*, EmbeddedFont> embedded_;
  std::map<std::string, Object> standard_;
};

}  // namespace ravelo::pdfhost
