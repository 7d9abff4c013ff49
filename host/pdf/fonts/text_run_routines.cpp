// Text runs: which font shows each character of a text, and how wide.
#include <algorithm>
#include <set>

#include "host/pdf/atoms.h"
#include "host/pdf/fonts/document_fonts.h"
#include "host/pdf/fonts/installed_fonts.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

constexpr uint16_t kWesternCodePage = 1252;
constexpr char32_t kLastOfBasicPlane = 0xFFFF;

// The first script that a run has decides: kana and Hangul before the ideographs that they go with.
constexpr struct {
  char16_t first, last;
  uint16_t code_page;
} kScripts[] = {
    {0x3040, 0x30FF, 932}, {0xAC00, 0xD7A3, 949}, {0x3400, 0x9FFF, 936}, {0x0E00, 0x0E7F, 874}};

struct Run {
  const Face* face;
  std::u16string characters;
  std::vector<uint16_t> widths;
};

uint16_t CodePageOf(const Run& run) {
  for (const auto& script : kScripts) {
    const auto is_of_script = [&](char16_t c) { return script.first <= c && c <= script.last; };
    if (std::ranges::any_of(run.characters, is_of_script)) return script.code_page;
  }
  return kWesternCodePage;
}

class RunBuilder {
 public:
  RunBuilder(const Face& preferred, std::u16string_view text) {
    const std::u32string characters = Characters(text);
    // The caller draws run by run, which would tear a surrogate pair or the order of a
    // right-to-left line apart. Such a text stays whole, and gets its other fonts when it is drawn.
    const bool keep_whole = HasRightToLeft(characters) || characters.size() != text.size();
    for (const char32_t character : characters) {
      const std::optional<Letter> letter = LetterOf(preferred, character);
      const Face& face = letter ? *letter->face : preferred;
      // No run holds a character that no font can draw, so the caller can tell.
      if (letter && !CanDraw(face, character)) {
        text.remove_prefix(character > kLastOfBasicPlane ? 2 : 1);
        continue;
      }
      const Face& run_face = keep_whole ? preferred : face;
      if (character > kLastOfBasicPlane) {
        Add(run_face, text.front(), 0);
        text.remove_prefix(1);
      }
      Add(run_face, text.front(), letter ? letter->glyph->width : 0);
      text.remove_prefix(1);
      Include(face);
    }
    Include(preferred);
  }

  const std::vector<Run>& runs() const { return runs_; }
  const Rectangle& box() const { return box_; }

 private:
  void Add(const Face& face, char16_t unit, uint16_t width) {
    if (!seen_.insert(unit).second) return;
    auto run = std::ranges::find(runs_, &face, &Run::face);
    if (run == runs_.end()) run = runs_.insert(run, {&face});
    run->characters += unit;
    run->widths.push_back(width);
  }

  void Include(const Face& face) {
    box_.ury = std::max(box_.ury, face.description().ascent);
    box_.lly = std::min(box_.lly, face.description().descent);
  }

  std::vector<Run> runs_;
  std::set<char16_t> seen_;
  Rectangle box_;
};

template <typename T>
const T* NewArray(const auto& items) {
  T* array = new T[items.size()];
  std::ranges::copy(items, array);
  return array;
}

// An empty record ends the array.
void PDTextRunsRelease(TextRunRecord* runs) {
  for (const TextRunRecord* run = runs; run && run->tables[0].used; ++run) {
    delete[] run->tables[0].characters;
    delete[] run->tables[0].codes;
    delete[] run->tables[0].widths;
  }
  delete[] runs;
}

TextRunRecord* PDTextRunsCreate(CosDoc doc, const char16_t* text, size_t length, ASAtom font_name,
                                ASInt32* run_count, ASFixedRect* box) {
  Document& document = Document::Of(doc);
  const Face* preferred = FindFaceOrSubstitute(ASAtomGetString(font_name));
  if (!preferred) throw Failure(ErrorCode::kFileAccess, "no font is installed");
  const RunBuilder builder(*preferred, {text, length});

  std::unique_ptr<TextRunRecord, decltype(&PDTextRunsRelease)> records(
      new TextRunRecord[builder.runs().size() + 1](), PDTextRunsRelease);
  TextRunRecord* record = records.get();
  for (const Run& run : builder.runs()) {
    const CosObj font =
        document.Wrap(document.Part<DocumentFonts>().Embedded(*run.face).dictionary());
    record->codePage = CodePageOf(run);
    // A character is its own code, so that the same bytes can be drawn in any other font.
    record->tables[0] = {.count = static_cast<ASInt32>(run.characters.size()),
                         .characters = NewArray<char16_t>(run.characters),
                         .codes = NewArray<uint16_t>(run.characters),
                         .widths = NewArray<uint16_t>(run.widths),
                         .font = font,
                         .used = true,
                         .resourceName = ASAtomNull,
                         .encodingMode = kEncodeTwoBytes};
    ++record;
  }
  *run_count = static_cast<ASInt32>(builder.runs().size());
  *box = ToFixed(builder.box());
  return records.release();
}

void PDTextRunsMeasure(CosObj font, const char16_t* text, size_t length, uint16_t* widths) {
  const std::vector<int> advances = UnitAdvances(DocumentFonts::FaceOfRun(font), {text, length});
  std::ranges::transform(advances, widths, [](int advance) {
    return static_cast<uint16_t>(std::clamp<int>(advance, 0, UINT16_MAX));
  });
}

}  // namespace

void OfferTextRunRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDTextRunsCreate);
  RAVELO_OFFER(tables.pd_model, PDTextRunsRelease);
  RAVELO_OFFER(tables.pd_model, PDTextRunsMeasure);
}

}  // namespace ravelo::pdfhost
