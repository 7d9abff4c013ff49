/*
 * Looks up fonts by name, draws text with them into PDF files, and has other programs extract,
 * list and render what was saved. Most tests take the path from NewText through FormOf and Place
 * to Save, then compare the extracted text or the ink with what was asked for. One test instead
 * builds its font step by step, and another draws from several threads at once.
 */
#include <thread>

#include "platform/text.h"
#include "tests/content/drawing.h"
#include "tests/support/hosted.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

using Fonts = Hosted;

void Letter(PDDoc document, int page, const Lettering& lettering) {
  // The text object is a temporary that lives until the end of this statement, so FormOf can still
  // use it, and Place gets a form that no longer needs it.
  Place(document, page, kPDEAfterLast, FormOf(document, NewText(document, lettering).get()),
        Shift(20, 100));
}

std::string FoundName(const char* name) {
  const PDSysFont font = host::PDFindSysFont(host::ASAtomFromString(name), ASAtomNull);
  return font ? host::ASAtomGetString(host::PDSysFontGetAttrs(font).name) : "none";
}

TEST_F(Fonts, AreFoundByEachOfTheirNames) {
  // The names cover a substitute for a font that is not there, other letter case, a full name with
  // its style, and a PostScript name. An unknown name finds nothing here, although NewText still
  // draws with one, as the next test shows.
  EXPECT_EQ(FoundName("Arial"), "LiberationSans");
  EXPECT_EQ(FoundName("times new roman"), "LiberationSerif");
  EXPECT_EQ(FoundName("Liberation Mono Bold"), "LiberationMono-Bold");
  EXPECT_EQ(FoundName("NotoSansCJKkr-Regular"), "NotoSansCJKkr-Regular");
  EXPECT_EQ(FoundName("No Such Font"), "none");
}

// Without /ToUnicode or the right glyphs in the subset, the text or its ink would be missing.
TEST_F(Fonts, ShowEveryScriptInSubsetsThatCanBeExtracted) {
  const Lettering cases[] = {
      {u"Größe € Ωμέγα Жук"}, {u"機密 한글 かな A－1"},      {u"中文", "Noto Serif CJK SC"},
      {u"A𠮷野𠀋B"},          {u"Anything", "No Such Font"},
  };
  for (const Lettering& lettering : cases) {
    SCOPED_TRACE(WideToUtf8(lettering.text));
    const PdfDocument document = Open("in.pdf", Sheet().Pdf());
    const HostPdeObject text = NewText(document.get(), lettering);
    Place(document.get(), 0, kPDEAfterLast, FormOf(document.get(), text.get()), Shift(0, 100));
    Save(document.get(), "out.pdf");

    EXPECT_TRUE(IsSoundPdf("out.pdf"));
    EXPECT_EQ(PdfText("out.pdf"), WideToUtf8(lettering.text));
    const Box ink = InkBox(Render("out.pdf"));
    // The form is placed at x = 0, so the ink should begin there and end about where the text's
    // box does. Missing glyphs at the end would leave it short.
    EXPECT_NEAR(ink.left, 0, 3);
    EXPECT_NEAR(ink.right, BoxOf(host::PDEElementGetBBox(text.get())).right, 5);
    // Silence on the error stream means that poppler found nothing to complain of in the fonts.
    EXPECT_EQ(RunProgram({"pdftoppm", "out.pdf", "page"}).err, "");
    // A whole CJK font takes megabytes, so this size is within reach only for a subset.
    EXPECT_LT(Read("out.pdf").size(), 20'000u);
  }
}

TEST_F(Fonts, OddCharactersHarmNothingAndRightToLeftTextIsTurnedRound) {
  const PdfDocument document = Open("in.pdf", SamplePdf({"", ""}));
  // The literal is split after \xD800 because the b would be read as another hex digit. The lone
  // surrogate comes out as U+FFFD, the line break and the joiner U+200D vanish, and the tab
  // becomes a space.
  Letter(document.get(), 0,
         {u"a\xD800"
          u"b\r\n\u200Dc\td\U0010FFF0e"});
  Letter(document.get(), 1, {u"שלום עולם"});
  Save(document.get(), "out.pdf");

  EXPECT_TRUE(IsSoundPdf("out.pdf"));
  // No font has U+10FFF0, and it is not drawn as a box.
  EXPECT_EQ(PdfText("out.pdf", 1), "a\uFFFDbc de");
  // The extractor turns what it sees back into the order of reading.
  EXPECT_THAT(PdfText("out.pdf", 2), HasSubstr("שלום עולם"));
}

TEST_F(Fonts, AreEmbeddedOnceAndKeepUpWithEverySave) {
  const PdfDocument document = Open("in.pdf", SamplePdf({"", "", ""}));
  Letter(document.get(), 0, {u"first"});
  Save(document.get(), "early.pdf");
  // These letters are not in the subset that the first save wrote, so the second save has to
  // extend it. "Liberation Sans" and the default "Arial" lead to the same font, which should be
  // listed once.
  Letter(document.get(), 1, {u"SECOND"});
  Letter(document.get(), 2, {u"SECOND", "Liberation Sans"});
  Save(document.get(), "out.pdf");

  const std::string fonts = RunProgram({"pdffonts", "out.pdf"}).out;
  EXPECT_THAT(fonts, ContainsRegex("[A-Z]{6}\\+LiberationSans +CID TrueType +Identity-H +yes yes"));
  EXPECT_THAT(fonts, Not(ContainsRegex("Liberation.*Liberation")));
  EXPECT_EQ(PdfText("out.pdf"), "first SECOND SECOND");
  EXPECT_EQ(Render("out.pdf", 1), Render("early.pdf", 1));
  // The text starts at x = 20 and is over 80 points wide at size 20, so its ink passes 100 only if
  // the last letters are drawn.
  EXPECT_GT(InkBox(Render("out.pdf", 2)).right, 100);
}

TEST_F(Fonts, TheCodesOfARunServeAFontThatIsMadeAndCompletedByHand) {
  const PdfDocument document = Open("in.pdf", Sheet().Pdf());
  const CosDoc doc = host::PDDocGetCosDoc(document.get());
  const HostPdeObject encoding(
      host::PDSysEncodingCreateFromCMapName(host::ASAtomFromString("Identity-H")));
  const HostPdeObject font(host::PDEFontCreateFromSysFontAndEncoding(
      host::PDFindSysFontForDoc(host::ASAtomFromString("MS Mincho"), document.get()),
      encoding.get(), kPDEFontEmbedSubset));
  const HostPdeObject text(host::PDETextCreate());
  const PDEGraphicState state = host::PDEDefaultGState();
  const PDETextState size = {20 * kFixedOne};
  // Two codes of two bytes each, 0x0041 and 0xFF0D, which are the Unicode values of the two
  // characters expected at the end. The array has no closing zero, so its size is exactly 4.
  const char codes[] = {0, 'A', '\xFF', '\x0D'};
  host::PDETextAdd(text.get(), codes, sizeof codes, font.get(), &state, &size, Shift(20, 20));
  Place(document.get(), 0, kPDEAfterLast, FormOf(document.get(), text.get()), Shift(0, 0));

  host::PDEFontCreateWidthsNow(font.get(), doc);
  host::PDEFontSubsetNow(font.get(), doc);
  // Widths and subset are done, which leaves the map to Unicode. The save has to add it, or the
  // text could not be extracted.
  EXPECT_EQ(host::PDEFontGetCreateNeedFlags(font.get(), doc), kPDEFontNeedToUnicode);
  Save(document.get(), "out.pdf");
  EXPECT_EQ(PdfText("out.pdf"), "A－");
}

TEST_F(Fonts, ATextsBoxClipsNothing) {
  // Outlines reach past the plain advance widths here: j and f overhang, the ring stands high,
  // strokes add half their width, and a slant of 1/4 moves a point 40 high by 10 to the right.
  const Lettering cases[] = {
      {u"jW", "Arial", 80, kPDETextFillAndStroke, kFixedOne / 4},
      {u"ÅVf", "Times New Roman", 70, kPDETextStroke},
      {u"fjf", "Liberation Serif Italic", 90},
  };
  for (const Lettering& lettering : cases) {
    const PdfDocument document = Open("in.pdf", Sheet().Pdf());
    const CosObject form = FormOf(document.get(), NewText(document.get(), lettering).get());
    Place(document.get(), 0, kPDEAfterLast, form, Shift(30, 60));
    Save(document.get(), "tight.pdf");
    const CosDocument cos(document.get());
    const CosObject low = cos.NewInteger(-500);
    const CosObject high = cos.NewInteger(500);
    // The form is already on the page, so this changes the placed one, and the two files differ in
    // nothing but its box. Any ink that the tight box cut off would show in the wide picture.
    form.Put("BBox", cos.NewArray({low, low, high, high}));
    Save(document.get(), "wide.pdf");
    EXPECT_TRUE(Render("tight.pdf", 1, 144) == Render("wide.pdf", 1, 144)) << lettering.font;
  }
}

TEST_F(Fonts, ServeManyThreads) {
  {
    // The threads are joined where this block ends, so the files are complete before they are read
    // below.
    std::vector<std::jthread> threads;
    for (const std::string name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"}) {
      // The name is captured by copy, since the loop's own string is gone while the thread may
      // still run.
      threads.emplace_back([name] {
        const PdfDocument document = Open(name, Sheet().Pdf());
        Letter(document.get(), 0, {u"Жук 機密"});
        Save(document.get(), name);
      });
    }
  }
  for (const char* name : {"a.pdf", "d.pdf"}) EXPECT_EQ(PdfText(name), "Жук 機密");
}

}  // namespace
}  // namespace ravelo::test
