/*
 * Puts forms before and after what a page already draws, saves, and checks that neither disturbs
 * the other, whatever state or unfinished token the page's content ends with. Sheet supplies
 * single pages, and Pages supplies many that share one resource dictionary. Place adds the forms,
 * and other programs then render the file, extract its text or print its source. The later tests
 * also count entries in that source and measure the file, so that additions do not copy the shared
 * resources to every page.
 */
#include <fmt/core.h>

#include <numeric>
#include <regex>

#include "platform/text.h"
#include "tests/content/drawing.h"
#include "tests/support/hosted.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr Color kBlack = {0, 0, 0};

using PageAdditions = Hosted;

// 40 points wide, in whatever colour it finds.
CosObject Square(PDDoc document) {
  const CosDocument cos(document);
  const CosObject zero = cos.NewInteger(0);
  const CosObject side = cos.NewInteger(40);
  // The stream sets no colour, so it is black by default, and any other colour shows that the
  // page's state reached it.
  return cos.NewStream("0 0 40 40 re f",
                       cos.NewDict({{"Subtype", cos.NewName("Form")},
                                    {"BBox", cos.NewArray({zero, zero, side, side})}}));
}

int Occurrences(const std::string& text, const std::string& pattern) {
  // The pattern is a regular expression, so special characters in it need escaping, and matches
  // that overlap count once.
  const std::regex expression(pattern);
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), expression), {}));
}

// Pages of 200 by 200 points that share their resources, with other objects between them.
struct Pages {
  // Objects are numbered from 1 in this order, so the number of the one just added is the size of
  // the list. The empty second entry is the page tree, which Pdf fills in once all the pages are
  // known.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  int count = 0;

  void Add(const std::string& content) {
    objects.push_back(StreamObject(content));
    AddPage(fmt::format("{} 0 R", objects.size()));
  }

  // A page whose contents are these stream objects.
  void Add(const std::vector<std::string>& streams) {
    // Each stream becomes an object of its own, and the page lists them in order, so a token may
    // begin in one and end in the next.
    std::string contents;
    for (const std::string& stream : streams) {
      objects.push_back(stream);
      contents += fmt::format("{} 0 R ", objects.size());
    }
    AddPage("[" + contents + "]");
  }

  void AddPage(const std::string& contents) {
    objects.push_back(fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} >>", contents));
    kids += fmt::format("{} 0 R ", objects.size());
    ++count;
  }

  std::string Pdf(const std::string& resources) {
    // The list of pages and the resources go into the tree's root, from where every page inherits
    // them. Pages added after this call are missing from the returned file.
    objects[1] = fmt::format(
        "<< /Type /Pages /MediaBox [0 0 200 200] /Count {} /Kids [{}] /Resources << {} >> >>",
        count, kids, resources);
    return PdfOfObjects(objects);
  }
};

TEST_F(PageAdditions, AreNotThrownByWhatThePageLeavesBehind) {
  // Each paints the lower left quarter blue.
  const std::string blue = "0 0 1 rg .5 0 0 .5 0 0 cm ";
  const std::string quarter = "0 0 200 200 re f ";
  // What is left behind includes a clip, saved states never restored, restores without a save, an
  // open text object, an inline image, a hidden layer, a clip that waits for the next painting
  // operator, and a string without an end. Each could move, recolour, hide or swallow the square
  // that follows.
  const std::string cases[] = {
      blue + quarter + "0 0 9 9 re W n",
      "q " + blue + "q q " + quarter,
      blue + "q Q Q Q " + quarter + "Q",
      blue + quarter + "q BT /F1 1 Tf 3 Tr (Q \\) (Q) Q) Tj <51> Tj /Q BMC EMC % Q",
      blue + "q BI /W 4 /H 1 /BPC 8 /CS /G ID  Q ( EI " + quarter + "q",
      blue + quarter + "/OC /Off BDC /Span BMC",
      blue + quarter + "300 300 m 400 300 l 400 400 l W",
      blue + quarter + "BT ((cut off",
      // Where an operator lacks operands, poppler stops drawing what the page has.
      blue + quarter + "0 0 re 1 0 0 rg 0 0 400 400 re f",
      blue + quarter + "/Span BDC EMC",
      blue + quarter + "/P << /K ) /L 2 >> BDC EMC",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    const PdfDocument document =
        Open("in.pdf", Sheet{content,
                             "/Properties << /Off 5 0 R >>",
                             {"<< /Type /OCG /Name (Off) >>"},
                             "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>"}
                           .Pdf());
    Place(document.get(), 0, kPDEAfterLast, Square(document.get()), Shift(80, 80));
    // This square covers 80 to 120 across and 10 to 50 up, and lies below the page's own drawing.
    Place(document.get(), 0, kPDEBeforeFirst, Square(document.get()), Shift(80, 10));
    Save(document.get(), "out.pdf");

    const Picture picture = Render("out.pdf");
    EXPECT_TRUE(IsNear(InkBox(picture), {0, 0, 120, 120}, 1));
    // Picture rows count from the top, so row 110 is 90 points up, where the last square covers
    // the blue. Row 170 is 30 points up: at x = 90 the blue hides the first square, at 110 that
    // square shows beside the blue, and at 150 there is nothing.
    EXPECT_EQ(picture.At(90, 110), kBlack);
    EXPECT_EQ(picture.At(90, 170), kBlue);
    EXPECT_EQ(picture.At(110, 170), kBlack);
    EXPECT_EQ(picture.At(150, 170), kWhite);
  }
}

// Readers take an array, a dictionary or an inline image's dictionary to run on through what
// follows, and the strictest does so across streams; Ghostscript and poppler judge.
TEST_F(PageAdditions, FollowAPageThatEndsWithinAnyToken) {
  // Between them, the cuts fall inside strings, escapes, hex strings, names, nested arrays and
  // dictionaries, a comment, and the dictionaries and data of inline images.
  const std::string content =
      "q BT /F1 9 Tf 9 150 Td (a\\) (b) \\\\) Tj <48 69> Tj [(c) -9.5 <64>] TJ ET\n"
      "/P << /MCID 0 /A [1 [/N#20a true] << /B (x]) /C <</D <7>>> >>] 1 /E >> BDC EMC\n"
      "% a comment (\n"
      "BI /W 2 /H 1 /BPC 8 /CS /G /DP << /K 1 >> ID \x01\xFE EI 0 0 9 9 re f\n"
      "BI /W 2 /H 1 /BPC 8 /CS /G /D { 00 EI Q\n";
  Pages pages;
  // Both ends are included, so the first page is empty, the last has the whole content, and there
  // is one page more than there are bytes.
  for (size_t cut = 0; cut <= content.size(); ++cut) pages.Add(content.substr(0, cut));
  const PdfDocument document =
      Open("in.pdf",
           pages.Pdf("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"));
  const HostPdeObject text = NewText(document.get(), {u"Stamp"});
  // One form serves all the pages, so the stamp is the same everywhere and only the content before
  // it differs.
  const CosObject form = FormOf(document.get(), text.get());
  for (size_t page = 0; page <= content.size(); ++page) {
    Place(document.get(), page, kPDEAfterLast, form, Shift(9, 50));
  }
  Save(document.get(), "out.pdf");

  // The lists hold the cuts after which the stamp was found. Comparing them with the full list
  // names the failing cuts in the message, instead of stopping at the first.
  std::vector<size_t> every_cut(content.size() + 1);
  std::iota(every_cut.begin(), every_cut.end(), 0);
  std::vector<size_t> poppler_cuts, ghostscript_cuts;
  const std::string poppler = RunProgram({"pdftotext", "-q", "out.pdf", "-"}).out;
  RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=txtwrite", "-o",
              "page-%d.txt", "out.pdf"});
  size_t page_start = 0;
  for (const size_t cut : every_cut) {
    // pdftotext ends each page with a form feed. If none is left, the page runs to the end of the
    // output.
    const size_t page_end = std::min(poppler.find('\f', page_start), poppler.size());
    if (poppler.substr(page_start, page_end - page_start).find("Stamp") != poppler.npos) {
      poppler_cuts.push_back(cut);
    }
    page_start = page_end + 1;
    // Ghostscript numbers its files from 1, so the page for cut 0 is in page-1.txt.
    if (Read(fmt::format("page-{}.txt", cut + 1)).find("Stamp") != std::string::npos) {
      ghostscript_cuts.push_back(cut);
    }
  }
  EXPECT_EQ(poppler_cuts, every_cut);
  EXPECT_EQ(ghostscript_cuts, every_cut);
}

TEST_F(PageAdditions, TakeAClipAndAnOpacity) {
  const PdfDocument document = Open("in.pdf", Sheet().Pdf());
  const CosDocument cos(document.get());
  const HostPdeObject form(host::PDEFormCreateFromCosObj(Square(document.get()), Shift(80, 80)));
  {
    // The path, the clip and the graphics state are released at the end of this block, before the
    // form is used, so the form has to hold on to what it was given.
    const HostPdeObject path(host::PDEPathCreate());
    host::PDEPathAddSegment(path.get(), kPDERect, 0, 0, 100 * kFixedOne, 200 * kFixedOne);
    const HostPdeObject clip(host::PDEClipCreate());
    host::PDEClipAddElem(clip.get(), path.get());
    host::PDEElementSetClip(form.get(), clip.get());
    const HostPdeObject half(
        host::PDEExtGStateCreate(cos.NewDict({{"ca", cos.NewFixed(kFixedOne / 2)}})));
    PDEGraphicState state = host::PDEDefaultGState();
    state.extGState = half.get();
    host::PDEElementSetGState(form.get(), &state);
  }
  Place(document.get(), 0, kPDEAfterLast, FormOf(document.get(), form.get()), Shift(0, 0));
  Save(document.get(), "out.pdf");

  const Picture picture = Render("out.pdf");
  // The square spans 80 to 120 and the clip ends at 100, so 80 to 100 remains. The clip is not
  // moved by the form's own shift, which would have put its left edge at 80 and its right at 180.
  EXPECT_TRUE(IsNear(InkBox(picture), {80, 80, 100, 120}, 1));
  // Black at an opacity of one half over white gives about 128 in each channel.
  EXPECT_TRUE(IsNear(picture.At(90, 100), {128, 128, 128}));
}

TEST_F(PageAdditions, CanBeTakenAwayWithoutATrace) {
  const PdfDocument document = Open("in.pdf", Sheet{"q BT /F1 9 Tf 9 9 Td (Own) Tj ET"}.Pdf());
  const CosObject square = Square(document.get());
  Place(document.get(), 0, kPDEAfterLast, square, Shift(80, 80));
  Place(document.get(), 0, kPDEBeforeFirst, Square(document.get()), Shift(80, 10));
  Save(document.get(), "stamped.pdf");

  const HostPage page(host::PDDocAcquirePage(document.get(), 0));
  const HostPageContent content(host::PDPageAcquirePDEContent(page.get()));
  // The additions are elements of their own around the page's text: the square put before it is 0,
  // the text is 1, and the square put after it is 2.
  ASSERT_EQ(host::PDEContentGetNumElems(content.get()), 3);
  EXPECT_EQ(host::PDEObjectGetType(host::PDEContentGetElem(content.get(), 1)), kPDEText);
  EXPECT_TRUE(
      host::CosObjEqual(host::PDEFormGetCosObj(host::PDEContentGetElem(content.get(), 2)), square));
  // The later one goes first, because removing element 0 would move the others down by one.
  host::PDEContentRemoveElem(content.get(), 2);
  host::PDEContentRemoveElem(content.get(), 0);
  host::PDPageSetPDEContent(page.get(), content.get());
  Save(document.get(), "out.pdf");
  EXPECT_EQ(Render("out.pdf"), Render("in.pdf"));
  EXPECT_THAT(PdfSource("out.pdf"), Not(HasSubstr("/Form")));

  // Only the page's own text is left, now at index 0. Taking it away has to leave an empty page
  // rather than bring back the original stream.
  host::PDEContentRemoveElem(content.get(), 0);
  host::PDPageSetPDEContent(page.get(), content.get());
  Save(document.get(), "out.pdf");
  EXPECT_EQ(PdfText("out.pdf"), "");
}

TEST_F(PageAdditions, StaySmallAndApartWherePagesShareAllResources) {
  constexpr int kPages = 300;
  // Keys beyond the categories, which no page repeats, and none loses.
  std::string besides;
  for (int i = 0; i < kPages; ++i) besides += fmt::format("/Private{} {} ", i, i);
  for (const std::string& extra : {std::string(), besides}) {
    SCOPED_TRACE(extra.substr(0, 20));
    Pages pages;
    std::string fonts;
    std::string forms;
    for (int i = 0; i < kPages; ++i) {
      pages.objects.push_back(
          StreamObject(fmt::format("BT /F 9 Tf 9 9 Td (Own{}) Tj ET", i),
                       "/Subtype /Form /BBox [0 0 99 99] /Resources << /Font << /F << "
                       "/Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
      forms += fmt::format("/RvX{} {} 0 R ", i, pages.objects.size());
      fonts += fmt::format("/F{} << /Subtype /Type1 /BaseFont /Courier >> ", i);
      // In a PDF name, #58 stands for X, so this draws the shared /RvX form under another
      // spelling. A name chosen for an addition must not hide it, even though the content never
      // spells it plainly.
      pages.Add(fmt::format("/Rv#58{} Do", i));
    }
    const PdfDocument document =
        Open("in.pdf",
             pages.Pdf(fmt::format("/Font << {} >> /XObject << {} >> {}", fonts, forms, extra)));
    // The last page gets no addition, and has to keep its own text all the same.
    for (int i = 0; i < kPages - 1; ++i) {
      const HostPdeObject text = NewText(document.get(), {u"No" + IntToWString(i)});
      Place(document.get(), i, kPDEAfterLast, FormOf(document.get(), text.get()), Shift(9, 150));
    }
    Save(document.get(), "out.pdf");

    EXPECT_TRUE(IsSoundPdf("out.pdf"));
    EXPECT_EQ(PdfText("out.pdf", 1), "No0 Own0");
    EXPECT_EQ(PdfText("out.pdf", 100), "No99 Own99");
    EXPECT_EQ(PdfText("out.pdf", kPages), "Own299");
    // The allowance is 500 bytes a page, 150,000 in all, for the stamps and what is needed to name
    // them.
    EXPECT_LT(Read("out.pdf").size(), Read("in.pdf").size() + kPages * 500);
    // Nor is what the shared dictionary holds directly repeated for each page.
    const std::string source = PdfSource("out.pdf");
    // The shared dictionary holds 300 such fonts. A copy for each page would give up to 300 times
    // 300, or 90,000, matches.
    EXPECT_EQ(Occurrences(source, "/BaseFont /Courier"), kPages);
    EXPECT_EQ(Occurrences(source, "/Private299 299"), extra.empty() ? 0 : 1);
  }
}

// Each page draws every one of many shared forms, where a copy of what it uses would be large.
TEST_F(PageAdditions, StaySmallWherePagesUseMuchOfLargeSharedResources) {
  constexpr int kPages = 60;
  constexpr int kForms = 400;
  std::string draws;
  for (int i = 0; i < kForms; ++i) draws += fmt::format("/D{} Do ", i);
  const auto own = [](int page) { return fmt::format("BT /F 9 Tf 9 9 Td (Own{}) Tj ET ", page); };
  // The text of page 0 is packed once for all pages, so in the third kind of content every page
  // says Own0.
  const std::string cut = Deflated(own(0) + draws);
  const std::function<std::vector<std::string>(int)> contents[] = {
      // One stream, drawn as it stands.
      [&](int page) { return std::vector{StreamObject(own(page) + draws)}; },
      // Several, the first ending inside a hex string and a dictionary that the second ends.
      [&](int page) {
        return std::vector{StreamObject(own(page) + "/P << /MCID 0 /ActualText <41"),
                           StreamObject("42> >> BDC " + draws + "EMC")};
      },
      // One that cannot be read whole, so that what it uses is not known.
      [&](int) {
        // Without its last 8 bytes the compressed data breaks off early, so a reader gets the
        // start of the content but cannot tell what the rest would have used.
        return std::vector{StreamObject(cut.substr(0, cut.size() - 8), "/Filter /FlateDecode")};
      },
  };
  for (const auto& contents_of : contents) {
    Pages pages;
    std::string forms;
    for (int i = 0; i < kForms; ++i) {
      pages.objects.push_back(StreamObject("0 0 1 1 re f", "/Subtype /Form /BBox [0 0 1 1]"));
      forms += fmt::format("/D{} {} 0 R ", i, pages.objects.size());
    }
    for (int page = 0; page < kPages; ++page) pages.Add(contents_of(page));
    const PdfDocument document =
        Open("in.pdf", pages.Pdf("/Font << /F << /Subtype /Type1 /BaseFont /Helvetica >> >> "
                                 "/XObject << " +
                                 forms + ">>"));
    for (int page = 0; page < kPages; ++page) {
      const HostPdeObject text = NewText(document.get(), {u"No" + IntToWString(page)});
      Place(document.get(), page, kPDEAfterLast, FormOf(document.get(), text.get()), Shift(9, 150));
    }
    Save(document.get(), "out.pdf");

    EXPECT_TRUE(IsSoundPdf("out.pdf"));
    EXPECT_EQ(PdfText("out.pdf", 1), "No0 Own0");
    // The page's own text is not checked here, since it differs between the kinds of content. The
    // addition has to be there in each.
    EXPECT_THAT(PdfText("out.pdf", kPages), HasSubstr(fmt::format("No{}", kPages - 1)));
    // The forms are named in the shared dictionary alone, not again for each page. (qpdf warns
    // of a stream that it cannot read whole.)
    const std::string source =
        RunProgram({"qpdf", "--qdf", "--object-streams=disable", "out.pdf", "-"}).out;
    // The pattern wants an object number after the name, so it matches an entry in a dictionary
    // but not "/D399 Do" in a page's content. A copy for each page would add up to 60 matches.
    EXPECT_EQ(Occurrences(source, R"(/D399 \d+ 0 R)"), 1);
  }
}

}  // namespace
}  // namespace ravelo::test
