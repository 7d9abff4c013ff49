/*
 * Checks how pages are stacked as layers: first the arithmetic of placement, then whole merges.
 * The Layering fixture writes small PDFs, merges them through a MergeList and keeps the merged
 * document in result, while Layer also saves it to kResult. Tests render or search that saved
 * file, and read or change the layer configuration in the open document. A change made there
 * reaches the picture only after another SavesSoundly. Some tests compare file sizes to show that
 * content is shared and not copied for each page.
 */
#include <fmt/core.h>
#include <zlib.h>

#include "pdf/host/cos.h"
#include "pdf/merge/layer_placement.h"
#include "tests/merge/merging.h"

namespace ravelo::test {
namespace {

constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

PageSize Points(int width, int height) { return {width * kFixedOne, height * kFixedOne}; }

// The first digit picks a point of the lower page and the second a point of the upper page; the
// sheet grows to hold both with no negative offset. For "42" the lower page's bottom left meets
// the upper page's top right, so the 600x800 page moves by 200,100 and the sheet is 800x900.
// Digits 1 to 4 are the corners clockwise from the top left, 5 to 8 the middles of the sides
// clockwise from the top, and 0 the centre.
TEST(LayerPlacement, TheNamedPointsMeet) {
  // The size, the lower page's offset and the upper page's.
  const std::pair<const char*, const char*> cases[] = {
      {"00", "600x800 0,0 200,350"}, {"01", "600x800 0,0 300,300"}, {"1010", "700x850 100,0 0,750"},
      {"31", "800x900 0,100 600,0"}, {"57", "600x900 0,0 200,800"}, {"86", "800x800 200,0 0,350"},
      {"42", "800x900 200,100 0,0"}, {"19", "600x800 0,0 200,350"}, {"-1-1", "600x800 0,0 200,350"},
      {"4", "600x800 0,0 200,350"},
  };
  for (const auto& [text, expected] : cases) {
    const auto [size, lower, upper] =
        ComputeLayerPlacement(LayerAlignment::Parse(text), Points(600, 800), Points(200, 100))
            .value();
    EXPECT_EQ(fmt::format("{}x{} {},{} {},{}", size.width / kFixedOne, size.height / kFixedOne,
                          lower.x / kFixedOne, lower.y / kFixedOne, upper.x / kFixedOne,
                          upper.y / kFixedOne),
              expected)
        << text;
  }
  // Set side by side, the two pages would need a sheet 40000 points wide, and no placement is
  // returned.
  EXPECT_FALSE(
      ComputeLayerPlacement(LayerAlignment::Parse("68"), Points(20000, 9), Points(20000, 9)));
}

class Layering : public Hosted {
 protected:
  // One page.
  static std::string Source(const std::string& content, const std::string& entries) {
    // The count is static so that sources made within one test get different names and do not
    // overwrite each other.
    static int count = 0;
    const std::string path = fmt::format("{}.pdf", ++count);
    Write(path, PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                              "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + entries + " >>",
                              StreamObject(content)}));
    return path;
  }

  static std::string Square(const std::string& color, int side) {
    // The fill is larger than the page, which cuts it off, so the whole square has the colour
    // whatever its side.
    return Source(color + " rg 0 0 999 999 re f", fmt::format("/MediaBox [0 0 {0} {0}]", side));
  }

  ::testing::AssertionResult Layer(const Strings& paths, const char* placement = "00",
                                   bool repeat_last_page = false) {
    result = ListOf(paths).MergeFilesAsLayers(placement, repeat_last_page, nullptr);
    return SavesSoundly(result);
  }

  // This reads the open document and not the saved file. The D entry is the default configuration,
  // which says which layers are on and in what order they are listed.
  CosObject Configuration() const {
    return CosDocument(result.get()).Root().Get("OCProperties").Get("D");
  }

  PdfDocument result;
};

TEST_F(Layering, EachSourceShiftsTheEarlierOnesAndSwitchesOffAlone) {
  // The upper page's top right corner goes on the lower page's bottom left.
  ASSERT_TRUE(Layer({Square("1 0 0", 10), Square("0 1 0", 20), Square("0 0 1", 30)}, "42"));
  const auto diagonal = [] {
    const Picture page = Render(kResult);
    EXPECT_EQ(page.width, 60);
    // Picture rows count from the top. The sheet is 10+20+30 = 60 wide, with blue at the bottom
    // left, green in the middle and red at the top right, so these points run from the newest
    // source to the oldest.
    return std::vector{page.At(15, 45), page.At(40, 20), page.At(55, 5)};
  };
  const std::vector all = {kBlue, kGreen, kRed};
  EXPECT_EQ(diagonal(), all);

  for (int newest_first = 0; newest_first < 3; ++newest_first) {
    const CosObject layer = Configuration().Get("Order").At(newest_first);
    // Put replaces the previous OFF array, so exactly one layer is off in each pass. Order lists
    // the newest layer first, which is why the index also fits the list of colours.
    Configuration().Put("OFF", CosDocument(result.get()).NewArray({layer}));
    ASSERT_TRUE(SavesSoundly(result));
    std::vector expected = all;
    expected[newest_first] = kWhite;
    EXPECT_EQ(diagonal(), expected);
  }
}

TEST_F(Layering, RotatedAndCroppedPagesLookAsTheyDid) {
  const std::string blank = Source("", "/MediaBox [0 0 10 10]");
  for (const int rotation : {0, 90, 180, 270}) {
    const std::string source =
        Source("1 0 0 rg 0 0 50 50 re f 0 0 1 rg 80 0 99 40 re f",
               fmt::format("/MediaBox [0 0 200 100] /CropBox [20 30 120 90] /Rotate {}", rotation));
    // The blank pages are smaller than the source in both directions, so the sheet keeps the
    // source's size with a layer below it and one above.
    ASSERT_TRUE(Layer({blank, source, blank}));
    EXPECT_TRUE(Render(kResult) == Render(source)) << rotation;
  }
}

TEST_F(Layering, AShorterSourceRepeatsItsLastPageOnlyWhenAsked) {
  Write("short.pdf", SamplePdf({"short"}, "/CropBox [0 600 612 792]"));
  Write("long.pdf", SamplePdf({"one", "two"}));
  for (const Strings& paths : {Strings{"short.pdf", "long.pdf"}, {"long.pdf", "short.pdf"}}) {
    ASSERT_TRUE(Layer(paths, "44"));
    // Only the order of the sources differs between the passes; the text expected is the same for
    // both.
    EXPECT_EQ(PdfText(kResult), "one short two");
    ASSERT_TRUE(Layer(paths, "44", true));
    EXPECT_EQ(PdfText(kResult), "one short two short");
    // The page is shown twice, but its content is stored once.
    EXPECT_EQ(Matches(PdfSource(kResult), R"((\(short\) Tj))").size(), 1);
  }
}

TEST_F(Layering, TheLowestOfVeryManySourcesStillShows) {
  // Square is called once, so one file is listed 150 times. The larger red square then replaces
  // the first entry and stays visible around the centred blue ones, which cover 20 to 30.
  Strings paths(150, Square("0 0 1", 10));
  paths.front() = Square("1 0 0", 50);
  ASSERT_TRUE(Layer(paths));
  const Picture page = Render(kResult);
  EXPECT_EQ(page.At(5, 5), kRed);
  EXPECT_EQ(page.At(25, 25), kBlue);
}

TEST_F(Layering, ContentSurvivesItsDecodingParametersAndItsBeingSplit) {
  // Stored Flate data of "0 0 99 99 re f" as one row with a PNG predictor.
  const std::string predicted = "7801 01 0F00 F0FF 00 3020302039392039392072652066 144C0322>";
  TwoPages{.first_page = "/Contents 5 0 R",
           .second_page = "/Contents [6 0 R null 7 0 R]",
           .objects = {StreamObject(predicted,
                                    "/Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null << "
                                    "/Predictor 12 /Columns 14 >>]"),
                       StreamObject("0 0 99 99 re"), StreamObject("f")}}
      .WriteTo("a.pdf");
  ASSERT_TRUE(Layer({"a.pdf"}));
  EXPECT_THAT(PdfSource(kResult), HasSubstr("stream 0 0 99 99 re f endstream"));
  // The default fill is black, so a red value of 0 means that the rectangle was drawn; bare paper
  // would give 255.
  EXPECT_EQ(Render(kResult, 1).At(50, 50).red, 0);
  EXPECT_EQ(Render(kResult, 2).At(50, 50).red, 0);
}

TEST_F(Layering, ASourcesOwnLayersBecomeChildrenOfItsLayer) {
  TwoPages{
      .catalog = "/OCProperties << /OCGs [5 0 R] /D << /BaseState /OFF /Order [5 0 R] >> >>",
      .first_page = "/Contents 6 0 R /Resources << /Properties << /L 5 0 R >> >>",
      .objects = {"<< /Type /OCG /Name (Own) >>", StreamObject("/OC /L BDC 0 0 200 100 re f EMC")}}
      .WriteTo("a.pdf");
  ASSERT_TRUE(Layer({Square("1 0 0", 10), "a.pdf"}));
  const CosObject order = Configuration().Get("Order");
  ASSERT_EQ(order.Length(), 3);
  const auto number = [&](int index) {
    // Only the number after "Layer" is used, and the two numbers are compared with each other, so
    // the test does not depend on where counting starts.
    return std::stoi(order.At(index).Get("Name").StringValue().substr(std::strlen("Layer")));
  };
  EXPECT_EQ(number(0), number(2) + 1);
  EXPECT_EQ(order.At(1).At(0).Get("Name").StringValue(), "Own");
  // The source's own layer is off by its BaseState and must stay off, so the red square beneath
  // shows through.
  EXPECT_EQ(Render(kResult).At(100, 50), kRed);
}

TEST_F(Layering, TheFirstSourceDescribesAndOpensTheResult) {
  // The opening action points to the second page, object 4. It must be redirected to the second
  // page of the result, which is what the comparison of objects below checks.
  Write("a.pdf", PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /PageMode /UseThumbs /OpenAction << "
                               "/S /GoTo /D [4 0 R /Fit] >> >>",
                               "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>",
                               "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>",
                               "<< /Title (First) /Trapped /True >>"},
                              "/Info 5 0 R"));
  TwoPages{.catalog = "/PageMode /FullScreen"}.WriteTo("b.pdf");
  ASSERT_TRUE(Layer({"a.pdf", "b.pdf"}));
  EXPECT_THAT(PdfSource(kResult), ::testing::AllOf(HasSubstr("/Title (First) /Trapped /True"),
                                                   HasSubstr("/PageMode /UseThumbs")));
  const HostPage second(host::PDDocAcquirePage(result.get(), 1));
  EXPECT_TRUE(host::CosObjEqual(CosDocument(result.get()).Root().Get("OpenAction").Get("D").At(0),
                                host::PDPageGetCosObj(second.get())));
}

TEST_F(Layering, ASourceThatFailsHalfWayLeavesNoTrace) {
  // In both cases the first page is good and the second fails, by its size or by an unknown
  // filter. The source is thus rejected after part of it could already have been added.
  for (const char* second_page : {"/MediaBox [0 0 40000 10]", "/Contents [6 0 R]"}) {
    TwoPages{.catalog = "/Names << /EmbeddedFiles << /Names [(a) " + Filespec("a", 5) + "] >> >>",
             .first_page = "/Contents 5 0 R",
             .second_page = second_page,
             .objects = {StreamObject("0 0 200 100 re f"), StreamObject("x", "/Filter /Unknown")}}
        .WriteTo("bad.pdf");
    const std::string square = Square("1 0 0", 10);
    ASSERT_TRUE(Layer({square, "bad.pdf"}));
    EXPECT_EQ(PageCount(kResult), 1);
    EXPECT_TRUE(Render(kResult) == Render(square));
    EXPECT_EQ(Configuration().Get("Order").Length(), 1);
    // The rejected source has an attachment in its catalog, which must not remain either.
    EXPECT_THAT(Attachments(kResult), IsEmpty());
    // As the only source, it leaves nothing to merge, and no document is returned.
    EXPECT_FALSE(ListOf({"bad.pdf"}).MergeFilesAsLayers("00", false, nullptr));
  }
}

// Each stream decodes within its bound, but the three together pass the bound of a layer's page.
TEST_F(Layering, APageThatNamesOneStreamAgainAndAgainIsLeftOut) {
  // This is 94,371,840 bytes of spaces, which pack into a small stream; the page names that stream
  // three times.
  const std::string blanks(90 << 20, ' ');
  std::string packed(compressBound(blanks.size()), '\0');
  uLongf size = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(blanks.data()), blanks.size());
  // The buffer was sized for the worst case, and compress has set size to the bytes really used.
  packed.resize(size);
  Write("bad.pdf", PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                 "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] "
                                 "/Contents [4 0 R 4 0 R 4 0 R] >>",
                                 StreamObject(packed, "/Filter /FlateDecode")}));
  ASSERT_TRUE(Layer({Square("1 0 0", 10), "bad.pdf"}));
  EXPECT_EQ(Configuration().Get("Order").Length(), 1);
}

// A form of each page would copy the content that all pages share once for every page.
TEST_F(Layering, PagesThatShowTheSameShareTheirForm) {
  constexpr int kPages = 300;
  std::string drawing = "0 0 1 rg 0 0 5 5 re f\n";
  // Each line only moves the current point and paints nothing, so the stream grows to 30,022 bytes
  // without changing the picture.
  for (int i = 0; i < 5000; ++i) drawing += "0 0 m\n";
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /ExtGState << >> >>", StreamObject(drawing),
                                      StreamObject("1 0 0 rg 5 5 5 5 re f")};
  std::string kids;
  for (int i = 0; i < kPages; ++i) {
    // Objects are numbered from 1 in the order of the list, so size() + 1 is the number of the
    // page about to be added. The page tree at index 1 stays empty until all the kids are known.
    kids += fmt::format("{} 0 R ", objects.size() + 1);
    // The last has a content of its own.
    objects.push_back(fmt::format(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 3 0 R /Contents {} 0 R >>",
        i + 1 < kPages ? 4 : 5));
  }
  objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", kPages, kids);
  Write("shared.pdf", PdfOfObjects(objects));

  ASSERT_TRUE(Layer({Square("0 1 0", 10), "shared.pdf"}));
  // Three hundred copies of the drawing would take about 9 million bytes; the bound is 90,066.
  EXPECT_LT(Read(kResult).size(), 3 * drawing.size());
  EXPECT_EQ(Render(kResult, 1).At(2, 8), kBlue);
  EXPECT_EQ(Render(kResult, kPages - 1).At(2, 8), kBlue);
  // The green square has one page and is not repeated, so the last page shows only its own red
  // corner on white.
  EXPECT_EQ(Render(kResult, kPages).At(2, 8), kWhite);
  EXPECT_EQ(Render(kResult, kPages).At(8, 2), kRed);
}

// Pages that draw one content, each with resources of its own: what they use is the same, or each
// uses objects of its own.
std::string PagesWithOwnResources(int pages, const std::string& drawing, bool each_its_own) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      StreamObject(drawing), "<< /ca 1 >>"};
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    size_t state = 4;
    // The extra object equals the shared one in value but has its own number. It is added before
    // the page's number is taken, so the first page becomes object 6 and uses state 5.
    if (each_its_own) {
      objects.emplace_back("<< /ca 1 >>");
      state = objects.size();
    }
    kids += fmt::format("{} 0 R ", objects.size() + 1);
    // The unused entry has another name and text on every page, so whole resource dictionaries
    // never match; only the parts that the drawing uses can.
    objects.push_back(fmt::format(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 3 0 R /Resources "
        "<< /ExtGState << /G {} 0 R >> /Properties << /Unused{} << /Note ({:0>400}) >> >> >> >>",
        state, i, i));
  }
  objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", pages, kids);
  return PdfOfObjects(objects);
}

// A form keeps what its page uses of its resources, and pages that use the same share it. A form
// for each page would make the result hundreds of times as large as its source.
TEST_F(Layering, PagesThatUseTheSameOfTheirOwnResourcesShareTheirForm) {
  constexpr int kPages = 300;
  std::string drawing = "/G gs 0 0 1 rg 0 0 5 5 re f\n";
  for (int i = 0; i < 20'000; ++i) drawing += "0 0 m\n";
  Write("same.pdf", PagesWithOwnResources(kPages, drawing, false));
  Write("own.pdf", PagesWithOwnResources(kPages, drawing, true));

  ASSERT_TRUE(Layer({"same.pdf", "same.pdf"}));
  // The drawing is 120,028 bytes long, so the bound leaves room for a few copies but not for one
  // per page.
  EXPECT_LT(Read(kResult).size(), 4 * drawing.size());
  EXPECT_THAT(Read(kResult), Not(HasSubstr("/Unused")));
  EXPECT_EQ(Render(kResult, 1).At(2, 8), kBlue);
  EXPECT_EQ(Render(kResult, kPages).At(2, 8), kBlue);

  std::string reason;
  CombineEventTable events{.context = &reason};
  // A function without captures is needed here, so the reason travels through the context pointer.
  // Returning true lets the merge go on with the other source.
  events.OnOpenFailed = [](void* context, const char16_t*) {
    *static_cast<std::string*>(context) = LastError().detail;
    return true;
  };
  result = ListOf({"same.pdf", "own.pdf"}).MergeFilesAsLayers("00", false, &events);
  ASSERT_TRUE(SavesSoundly(result));
  // In own.pdf each page uses a different state object, so no form can be shared, and 300 forms
  // would come to about 36 million bytes.
  EXPECT_EQ(reason, "the layers would be many times larger than their sources");
  EXPECT_EQ(Configuration().Get("Order").Length(), 1);
}

// Forms that draw each other keep together what each borrows of the page's resources, and a form
// that borrows a great many may use any of them.
TEST_F(Layering, FormsThatDrawEachOtherKeepWhatTheyBorrow) {
  // B then uses 600 names, all of which stand for the same object 5.
  std::string many_states, many_named;
  for (int i = 0; i < 600; ++i) {
    many_states += fmt::format("/N{} gs ", i);
    many_named += fmt::format("/N{} 5 0 R ", i);
  }
  struct Case {
    std::string a, b, states;
    Strings kept, left;
  };
  const Case cases[] = {
      {"/G1 gs /B Do", "/G2 gs /A Do", "/G1 5 0 R /G2 5 0 R /G3 5 0 R", {"/G1", "/G2"}, {"/G3"}},
      {"/B Do", many_states + "/A Do", many_named + "/G3 5 0 R", {"/N599", "/G3"}, {}},
  };
  for (const Case& sheet : cases) {
    SCOPED_TRACE(sheet.a);
    Write("loop.pdf",
          PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R "
                        "/Resources << /XObject << /A 6 0 R >> /ExtGState << " +
                            sheet.states + " >> >> >>",
                        StreamObject("/A Do"), "<< /ca 1 >>",
                        StreamObject(sheet.a,
                                     "/Subtype /Form /BBox [0 0 10 10] /Resources "
                                     "<< /XObject << /B 7 0 R >> >>"),
                        StreamObject(sheet.b,
                                     "/Subtype /Form /BBox [0 0 10 10] /Resources "
                                     "<< /XObject << /A 6 0 R >> >>")}));
    ASSERT_TRUE(Layer({"loop.pdf", "loop.pdf"}));
    const std::string layered = PdfSource(kResult);
    // The space ends the name, so a longer name that starts the same does not count.
    for (const std::string& name : sheet.kept) EXPECT_THAT(layered, HasSubstr(name + " "));
    for (const std::string& name : sheet.left) EXPECT_THAT(layered, Not(HasSubstr(name + " ")));
  }
}

}  // namespace
}  // namespace ravelo::test
