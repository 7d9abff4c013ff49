/*
 * Builds composite fonts for text set with a Face, one for each face in a document. Use notes the
 * glyphs that are shown; Complete writes the widths, the map to Unicode and the subset program
 * from those notes, and BeforeSave completes whatever is left. Until then the dictionaries exist
 * but lack these entries, and /BaseFont too. Standard makes plain Type 1 fonts by name and embeds
 * no program.
 */
#include "host/pdf/fonts/document_fonts.h"

#include <fmt/format.h>

#include <cmath>
#include <qpdf/QUtil.hh>
#include <span>

#include "host/pdf/errors.h"
#include "host/pdf/streams.h"
#include "ravelo/host/pdf_edit.h"

namespace ravelo::pdfhost {
namespace {

constexpr uint32_t kEveryStep = kPDEFontNeedWidths | kPDEFontNeedToUnicode | kPDEFontNeedEmbed;
// The CMap format allows at most 100 entries between beginbfchar and endbfchar.
constexpr size_t kMostEntriesInCMapBlock = 100;

constexpr std::string_view kToUnicodeHead = R"(/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def
/CMapName /Adobe-Identity-UCS def
/CMapType 2 def
1 begincodespacerange
<0000> <ffff>
endcodespacerange
)";
constexpr std::string_view kToUnicodeTail = R"(endcmap
CMapName currentdict /CMap defineresource pop
end
end
)";

Object Whole(double value) { return Object::newInteger(std::llround(value)); }

// /FontName and the font file are left to WriteProgram, as they depend on the glyphs used.
Object NewDescriptor(const Face::Description& face) {
  constexpr int kSymbolic = 0x4;
  constexpr int kItalic = 0x40;
  constexpr int kUsualStem = 80;
  return Object::newDictionary({
      {"/Type", Object::newName("/FontDescriptor")},
      {"/Flags", Whole(face.italic_angle == 0 ? kSymbolic : kSymbolic | kItalic)},
      {"/FontBBox", Object::newArray({Whole(face.box.llx), Whole(face.box.lly), Whole(face.box.urx),
                                      Whole(face.box.ury)})},
      {"/ItalicAngle", NewNumber(ToFixed(face.italic_angle))},
      {"/Ascent", Whole(face.ascent)},
      {"/Descent", Whole(face.descent)},
      {"/CapHeight", Whole(face.ascent)},
      {"/StemV", Whole(kUsualStem)},
  });
}

// Six capitals that tell one subset of a font from another.
std::string SubsetTag(const std::string& program) {
  std::string tag;
  // Writes the hash in base 26, lowest digit first, until there are six letters: 27 gives BBAAAA
  // and 0 gives AAAAAA.
  for (size_t hash = std::hash<std::string>()(program); tag.size() < 6; hash /= 26) {
    tag += static_cast<char>('A' + hash % 26);
  }
  return tag;
}

}  // namespace

EmbeddedFont::EmbeddedFont(Document& document, const Face& face)
    : document_(document), face_(face) {
  QPDF& pdf = document.pdf();
  descriptor_ = pdf.makeIndirectObject(NewDescriptor(face.description()));
  descendant_ = pdf.makeIndirectObject(Object::parse(fmt::format(
      "<< /Type /Font /Subtype {} "
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>",
      face.description().cff ? "/CIDFontType0" : "/CIDFontType2 /CIDToGIDMap /Identity")));
  descendant_.replaceKey("/FontDescriptor", descriptor_);
  font_ = pdf.makeIndirectObject("<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>"_qpdf);
  font_.replaceKey("/DescendantFonts", Object::newArray({descendant_}));
}

// The first text noted for a cid stays: if cid 7 comes with no text, then with "fi", then with
// "x", it reads as "fi". The early return leaves needs_ alone, so a letter that adds nothing
// causes no new writing.
void EmbeddedFont::Use(const Letter& letter) {
  const auto [place, is_new] = used_.try_emplace(letter.glyph->cid, letter);
  // A glyph that only helps to show a cluster reads as nothing until it shows one of its own.
  if (!is_new && (!place->second.text.empty() || letter.text.empty())) return;
  place->second = letter;
  needs_ = kEveryStep;
}

void EmbeddedFont::Complete(uint32_t steps) {
  // Steps that are not due drop out. The bits are cleared only after the writing, so a step that
  // throws is still due.
  steps &= needs_;
  if (steps & kPDEFontNeedWidths) WriteWidths();
  if (steps & kPDEFontNeedToUnicode) WriteToUnicode();
  if (steps & kPDEFontNeedEmbed) WriteProgram();
  needs_ &= ~steps;
}

// Puts neighbouring cids into one array: 3, 4, 5 and 9 become [3 [w w w] 9 [w]]. This needs used_
// to be in rising order of cid. Starting from -1 makes the first cid open an array.
void EmbeddedFont::WriteWidths() {
  Object widths = descendant_.replaceKeyAndGetNew("/W", Object::newArray());
  Object stretch;
  int next_cid = -1;
  for (const auto& [cid, letter] : used_) {
    if (cid != next_cid) {
      widths.appendItem(Whole(cid));
      stretch = widths.appendItemAndGetNew(Object::newArray());
    }
    stretch.appendItem(Whole(letter.glyph->width));
    next_cid = cid + 1;
  }
}

void EmbeddedFont::WriteToUnicode() {
  std::vector<std::string> entries;
  for (const auto& [cid, letter] : used_) {
    // The sign for a missing character stands for any of them.
    const std::u32string text = cid == 0 ? U"\uFFFD" : letter.text;
    if (text.empty()) continue;
    std::string utf16;
    for (const char32_t character : text) utf16 += QUtil::toUTF16(character);
    // Cid 5 with the text "fi" gives 0005 and 00660069; a character above U+FFFF takes two UTF-16
    // units.
    entries.push_back(fmt::format("<{:04x}> <{}>\n", cid, QUtil::hex_encode(utf16)));
  }
  std::string map(kToUnicodeHead);
  for (std::span rest(entries); !rest.empty();) {
    // 250 entries go out as blocks of 100, 100 and 50.
    const auto block = rest.first(std::min(rest.size(), kMostEntriesInCMapBlock));
    map += fmt::format("{} beginbfchar\n{}endbfchar\n", block.size(), fmt::join(block, ""));
    rest = rest.subspan(block.size());
  }
  font_.replaceKey("/ToUnicode", NewCompactStream(document_, map.append(kToUnicodeTail)));
}

void EmbeddedFont::WriteProgram() {
  // Glyph 0 is the one shown for a missing character, and a font program has to have it even if no
  // letter used it.
  std::set<uint16_t> glyphs = {0};
  for (const auto& [cid, letter] : used_) glyphs.insert(letter.glyph->index);
  const std::string program = face_.Subset(glyphs);
  Object file = NewCompactStream(document_, program);
  if (face_.description().cff) {
    file.getDict().replaceKey("/Subtype", Object::newName("/CIDFontType0C"));
    descriptor_.replaceKey("/FontFile3", file);
  } else {
    file.getDict().replaceKey("/Length1", Object::newInteger(std::ssize(program)));
    descriptor_.replaceKey("/FontFile2", file);
  }

  // The tag comes from the subset, so further letters can change the name. All three dictionaries
  // are set together because they have to agree on it.
  const std::string name = "/" + SubsetTag(program) + "+" + face_.description().name;
  descriptor_.replaceKey("/FontName", Object::newName(name));
  descendant_.replaceKey("/BaseFont", Object::newName(name));
  font_.replaceKey("/BaseFont", Object::newName(name));
}

EmbeddedFont& DocumentFonts::Embedded(const Face& face) {
  // Keyed by the address of the face, so an equal copy of a Face would get a font of its own. An
  // existing font is returned with the letters noted so far.
  return embedded_.try_emplace(&face, document_, face).first->second;
}

const Face* DocumentFonts::FaceOf(const Object& dictionary) const {
  for (const auto& [face, font] : embedded_) {
    // Compares identity, not content: a copy of the dictionary is not recognized.
    if (font.dictionary().isSameObjectAs(dictionary)) return face;
  }
  return nullptr;
}

const Face& DocumentFonts::FaceOfRun(CosObj font) {
  // A document that has no fonts yet gets an empty part here, so the search finds no face and
  // Require throws.
  const Face* face = Document::Of(font).Part<DocumentFonts>().FaceOf(Document::Unwrap(font));
  Require(face != nullptr, "not the font of a text run");
  return *face;
}

Object DocumentFonts::Standard(const std::string& name) {
  Object& font = standard_[name];
  // A name asked for the first time has an uninitialized handle in the map. Filling it through the
  // reference makes later calls return the same object.
  if (!font.isInitialized()) {
    font = document_.pdf().makeIndirectObject(
        "<< /Type /Font /Subtype /Type1 /Encoding /WinAnsiEncoding >>"_qpdf);
    font.replaceKey("/BaseFont", Object::newName("/" + name));
  }
  return font;
}

void DocumentFonts::BeforeSave() {
  // Complete writes only what is still due, so a font finished earlier and not used since is left
  // as it is.
  for (auto& [face, font] : embedded_) font.Complete(kEveryStep);
}

}  // namespace ravelo::pdfhost
