// Finding fonts by name.
#include <algorithm>
#include <string_view>

#include "host/pdf/atoms.h"
#include "host/pdf/fonts/document_fonts.h"
#include "host/pdf/fonts/installed_fonts.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

// Those for text, which share WinAnsiEncoding.
constexpr std::string_view kStandardFonts[] = {
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
};

// The same name and face give the same handle each time. Map entries do not move, so a handle
// stays valid while others are added.
PDSysFont HandleOf(const std::string& name, const Face* face) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, const Face*>, PDSysFontRec> handles;
  const std::lock_guard lock(mutex);
  return &handles.try_emplace({name, face}, PDSysFontRec{name, face}).first->second;
}

// The handle bears the face's own PostScript name, which may differ from the name that was asked
// for.
PDSysFont HandleOf(const Face* face) {
  return face ? HandleOf(face->description().name, face) : nullptr;
}

PDSysFont PDFindSysFont(ASAtom name, ASAtom type) {
  const std::string text = ASAtomGetString(name);
  // A Type 1 request is met by the standard fonts alone, with no face behind the handle. Any other
  // type needs an installed font that truly matches, not a substitute.
  if (NameOf(type) != "/Type1") return HandleOf(FindFace(text));
  return std::ranges::count(kStandardFonts, text) > 0 ? HandleOf(text, nullptr) : nullptr;
}

// Here a substitute will do, so null means that no installed font could be opened.
PDSysFont PDFindSysFontForDoc(ASAtom name, PDDoc) {
  return HandleOf(FindFaceOrSubstitute(ASAtomGetString(name)));
}

PDSysFontAttrs PDSysFontGetAttrs(PDSysFont font) {
  Require(font != nullptr, "no font");
  return {ASAtomFromString(font->name.c_str()), kWritingHorizontal};
}

}  // namespace

void OfferSystemFontRoutines(Tables& tables) {
  RAVELO_OFFER(tables.sys_font, PDFindSysFont);
  RAVELO_OFFER(tables.sys_font, PDFindSysFontForDoc);
  RAVELO_OFFER(tables.sys_font, PDSysFontGetAttrs);
}

}  // namespace ravelo::pdfhost
