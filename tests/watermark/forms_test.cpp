// What texts and pages look like as watermarks.
#include <gmock/gmock.h>

#include <regex>
#include <thread>

#include "pdf/document/save.h"
#include "tests/support/programs.h"
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using ::testing::SizeIs;

using TextForm = Stamping;
using PageForm = Stamping;

TEST_F(TextForm, Styles) {
  const auto render = [](uint32_t style, bool outline) {
    WatermarkHandle bar = Text(u"I", 200);
    SetTextStyle(bar, style);
    SetTextOutlineOnly(bar, outline);
    Stamp(PagesPdf(""), bar);
    return Render(kOut);
  };
  const Picture regular = render(0, false);
  const Area bar = InkOf(regular);
  EXPECT_EQ(regular.At(100, 150), kRed);
  EXPECT_TRUE(IsAbout(InkOf(render(kBold, false)),
                      {bar.left - 2, bar.top - 2, bar.right + 2, bar.bottom + 2}));

  const Area italic = InkOf(render(kItalic, false));
  // Slanting shifts the top of the bar sideways by a quarter of its height, so a bar 140 pixels
  // high must come out about 35 wider.
  EXPECT_NEAR(italic.right - italic.left, bar.right - bar.left + (bar.bottom - bar.top) / 4.0, 2);

  const Picture outline = render(kBold, true);
  EXPECT_TRUE(IsAbout(InkOf(outline), bar));
  EXPECT_EQ(outline.At(100, 150), kWhite);
}

TEST_F(TextForm, LinesAreAlignedOnTheSideOfTheAnchor) {
  // Only the second line has ink.
  const auto ink = [](uint32_t anchor) {
    // The blanks make the first line the wider one, so the place of the H shows how the second
    // line is aligned within the block. Turned by 90 degrees, the page is shown 300 wide, hence
    // the centred H from 144 to 156, around 150.
    WatermarkHandle text = Text(u"                    \r\nH", 20);
    SetWatermarkAnchor(text, anchor);
    Stamp(PagesPdf("", {"/Rotate 90"}), text);
    return InkOf(Render(kOut));
  };
  EXPECT_TRUE(IsAbout(ink(kAnchorTopLeft), {1, 26, 13, 41}, 2));
  EXPECT_TRUE(IsAbout(ink(kAnchorTop), {144, 26, 156, 41}, 2));
  EXPECT_TRUE(IsAbout(ink(kAnchorBottomRight), {287, 181, 299, 196}, 2));
}

struct Span {
  double left, right;
};

// Where the lines that the extractor finds on the first page begin and end, top line first.
std::vector<Span> LineSpans(const std::string& path) {
  const std::string layout = RunProgram({"pdftotext", "-bbox-layout", path, "-"}).out;
  // Matches the line elements and passes over the word elements inside them, which carry the same
  // attributes. The numbers are matched without a sign, so a line that began left of the page
  // would be missing from the result.
  const std::regex line(R"re(<line xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
  std::vector<Span> spans;
  for (std::sregex_iterator it(layout.begin(), layout.end(), line), end; it != end; ++it) {
    spans.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return spans;
}

// Joined letters are narrower than single ones: the lines must be measured as they are drawn.
TEST_F(TextForm, JoinedLettersAreMeasuredAsTheyAreDrawn) {
  const struct {
    uint32_t anchor;
    double (*aligned)(Span);
  } cases[] = {
      {kAnchorRight, [](Span line) { return line.right; }},
      {kAnchorTop, [](Span line) { return (line.left + line.right) / 2; }},
      {kAnchorLeft, [](Span line) { return line.left; }},
  };
  for (const auto& [anchor, aligned] : cases) {
    SCOPED_TRACE(anchor);
    // "A big house" over "house".
    WatermarkHandle text =
        Text(u"\u0628\u064A\u062A \u0643\u0628\u064A\u0631\r\n\u0628\u064A\u062A", 30);
    SetWatermarkAnchor(text, anchor);
    Stamp(PagesPdf(""), text);
    const std::vector<Span> lines = LineSpans(kOut);
    ASSERT_THAT(lines, SizeIs(2));
    EXPECT_NEAR(aligned(lines[0]), aligned(lines[1]), 0.1);
    // The upper line must be more than twice as wide, so that equal ends cannot come from lines of
    // equal width.
    EXPECT_GT(lines[0].right - lines[0].left, 2 * (lines[1].right - lines[1].left));
  }
}

// A name may come with its accents apart from their letters.
TEST_F(TextForm, AccentsSitOnTheirLetters) {
  const auto stamp = [](const std::string& name, std::u16string_view text) {
    const PdfDocument document = Open(name, PagesPdf(""));
    WatermarkHandle watermark = Text(text, 40);
    EXPECT_EQ(ApplyWatermark(document.get(), watermark, nullptr), kWatermarkDone);
    Save(document);
    return Render(kOut);
  };
  const Picture composed = stamp("in.pdf", u"caf\u00E9.pdf");
  const Picture decomposed = stamp("cafe\u0301.pdf", u"%FileName%");
  // Reads the decomposed stamp, the last one saved to kOut. The text comes back with its accent
  // still apart, while the drawing must equal the composed one.
  EXPECT_EQ(PdfText(kOut), "cafe\u0301.pdf");
  EXPECT_TRUE(decomposed == composed);

  // No font has a q with an acute: the accent is put over the q.
  const Area q = InkOf(stamp("in.pdf", u"q"));
  const Area accented = InkOf(stamp("in.pdf", u"q\u0301"));
  EXPECT_LT(accented.top, q.top - 5);
  // With the top edge taken from the plain q, the rest of the box must agree: the accent adds
  // height but neither moves nor widens the letter.
  EXPECT_TRUE(IsAbout({accented.left, q.top, accented.right, accented.bottom}, q, 2));
}

TEST_F(TextForm, AnyScriptCanBeReadBackWhateverTheFont) {
  for (const char16_t* font : {u"Arial", u"No Such Font", u""}) {
    WatermarkHandle text = Text(u"éΩЖ機密－文書%P%", 14);
    SetTextFont(text, font);
    Stamp(PagesPdf("", {"", ""}), text);
    EXPECT_EQ(PdfText(kOut, 2), "éΩЖ機密－文書2");
    const Area ink = InkOf(Render(kOut, 2));
    // Five full-width characters at 14 points take 70, so a width above 95 needs the narrower
    // letters drawn beside them as well.
    EXPECT_GT(ink.right - ink.left, 95);
  }
}

TEST_F(TextForm, NumbersFollowTheRangeAndGoOnCounting) {
  const std::string pdf = PagesPdf("", std::vector<std::string>(5));
  // In the last field 25 is the start and 3 picks small letters, giving y, z and then aa. The
  // field before it starts at 3 in Roman numerals.
  WatermarkHandle text = Text(u"%P%/%N%:%B#1#3#2%:%B#1#25#3%", 12);
  SetWatermarkPageRange(text, u"1-2,4");
  Stamp(pdf, text);
  EXPECT_EQ(PdfText(kOut), "1/4:III:y 2/4:IV:z 4/4:V:aa");
  EXPECT_EQ(PdfText(kOut, 4), "");
  // The source is the same unstamped pdf, but the handle is used again, so the numbers go on from
  // V to VI and from aa to ab.
  Stamp(pdf, text);
  EXPECT_EQ(PdfText(kOut, 2), "1/4:VI:ab");
}

TEST_F(TextForm, AnEmptyNumberOnTheLastPageCostsNoOtherPageItsOwn) {
  // Counts down from 2 by 1, which gives 2, 1 and 0 on three pages. Zero has no Roman numeral, so
  // the last page gets no text, and the stamp must still succeed.
  WatermarkHandle countdown = Text(u"%B#1#2#2#-1%", 12);
  Stamp(PagesPdf("", {"", "", ""}), countdown);
  EXPECT_EQ(PdfText(kOut), "II I");
}

TEST_F(TextForm, ThreadsStampTheirOwnDocuments) {
  const std::string names[] = {"a.pdf", "b.pdf", "c.pdf", "d.pdf"};
  std::vector<std::jthread> threads;
  for (const std::string& name : names) {
    threads.emplace_back([&name] {
      const PdfDocument document = Open(name, PagesPdf("", {"", ""}));
      WatermarkHandle text = Text(u"%FileName%文%B%", 12);
      EXPECT_EQ(ApplyWatermark(document.get(), text, nullptr), kWatermarkDone);
      EXPECT_TRUE(SavePdfDocument(document.get()));
    });
  }
  // Destroying a jthread joins it, so the four files are complete before they are read below.
  threads.clear();
  for (const std::string& name : names) EXPECT_EQ(PdfText(name, 2), name + "文000002");
}

std::string Square(const std::string& color, const std::string& entries = "") {
  return StreamObject(color + " rg 0 0 10 10 re f",
                      "/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + entries);
}

TEST_F(PageForm, ShowsAnnotationsAndNoHiddenLayer) {
  const std::string source = PagesPdf(
      "1 0 0 rg 0 0 100 100 re f /OC /Off BDC 0 1 0 rg 0 0 200 300 re f EMC /Hidden Do",
      {"/Resources << /Properties << /Off 4 0 R >> /XObject << /Hidden 7 0 R >> >> /Annots [ "
       "<< /Subtype /Link /Rect [0 0 200 300] >> 17 "
       "<< /Subtype /Stamp /Rect [0 0 200 300] /F 2 /AP << /N 6 0 R >> >> "
       "<< /Subtype /Stamp /Rect [60 60 70 70] /AP << /N 6 0 R >> >> "
       "<< /Subtype /Widget /Rect [50 50 150 100] /AS /On /AP << /N << /On 5 0 R /Off 6 0 R >> >> "
       ">> "
       "<< /Subtype /Text /Rect [0 200 9 209] /IRT 4 0 R /AP << /N 6 0 R >> >> ]"},
      "/OCProperties << /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>",
      {"<< /Type /OCG /Name (Off) >>", Square("0 0 1", "/Matrix [0 2 -1 0 7 7]"), Square("0 1 0"),
       Square("0 1 0", "/OC 4 0 R")});
  WatermarkHandle page = PageOf(source, 150, 100);
  SetWatermarkAnchor(page, kAnchorTopLeft);
  Stamp(PagesPdf(""), page);
  const Picture picture = Render(kOut);
  EXPECT_TRUE(IsAbout(AreaOf(picture, kRed), {0, 0, 100, 100}));
  // The widget's state On picks object 5, whose matrix turns its box into one 10 wide and 20 high.
  // That is fitted to the 100 by 50 rectangle, and it also hides the green stamp drawn before it
  // at 60 to 70.
  EXPECT_TRUE(IsAbout(AreaOf(picture, kBlue), {50, 0, 150, 50}));
  EXPECT_EQ(CountOf(picture, kGreen), 0);
}

TEST_F(PageForm, StandsAsTheSourceIsShown) {
  // The crop box is 100 by 200 and is shown turned, as 200 by 100. The blue 30 by 60 in its lower
  // left corner therefore appears at the top left, 60 wide and 30 high, and the whole is centred
  // on the 300 high page from 100 to 200.
  const std::string source =
      PagesPdf("0 0 1 rg 20 40 30 60 re f", {"/Rotate 90 /CropBox [20 40 120 240]"});
  WatermarkHandle page = PageOf(source, 200, 200);
  SetImageMarkedAreaOnly(page, false);
  Stamp(PagesPdf(""), page);
  EXPECT_TRUE(IsAbout(InkOf(Render(kOut)), {0, 100, 60, 130}));

  SetImageMarkedAreaOnly(page, true);
  Stamp(PagesPdf(""), page);
  // Now the 60 by 30 mark alone is the box, and it grows to 200 by 100.
  EXPECT_TRUE(IsAbout(InkOf(Render(kOut)), {0, 100, 200, 200}));
}

}  // namespace
}  // namespace ravelo::test
