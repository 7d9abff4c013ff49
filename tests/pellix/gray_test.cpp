/*
 * Paints one square for each way of setting a colour, makes the PDF gray and compares the rendered
 * pixels before and after. The lines of kWaysToPaint use names from the resources in ColorfulPdf,
 * so a new way may need an entry there too. ColorfulPdf and the test that samples it lay out the
 * same grid and must change together. The other tests cover restrictions that must survive and
 * files that must be refused.
 */
#include <fmt/core.h>

#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using GrayTest = PellixTest;

// Each paints the unit square in some colour.
constexpr const char* kWaysToPaint[] = {
    "1 0.5 0 rg 0 0 1 1 re f",
    "0 0.5 1 0.1 k 0 0 1 1 re f",
    "0 0.6 0 RG 0 0.5 m 1 0.5 l S",
    "/DeviceRGB cs q 0 g Q 1 0 1 sc 0 0 1 1 re f",
    "/Cal cs 0 1 1 scn 0 0 1 1 re f",
    "/Lab cs 60 50 20 sc 0 0 1 1 re f",
    "/Spot cs 0.8 scn 0 0 1 1 re f",
    "/Inks cs 1 0.5 0 scn 0 0 1 1 re f",
    "/Palette cs 1 sc 0 0 1 1 re f",
    "/Pattern cs /Colored scn 0 0 1 1 re f",
    "/Stencil cs 0 1 0 /Uncolored scn 0 0 1 1 re f",
    "/Stitched sh",
    "/Sampled sh",
    "/PerComponent sh",
    "/Mesh sh",
    "/Cal cs /Inheriting Do",
    "/Borrowing Do",
    "/Tinting gs 0.3 g 0 0 1 1 re f",
    "/Deep Do",
    "/Inverted Do",
    "/Keyed Do",
    "/Indexed Do",
    "/Jpeg Do",
    "BI /W 1/H 1/BPC 8/CS/RGB/F/AHx ID 00c0ff> EI",
    "BI /W 1/H 1/BPC 8/CS/Cal ID \xff\x80\x20 EI",
    "BI /W 1/H 1/BPC 8/CS[/I/RGB 1<000000ff8000>] ID \x01 EI",
    "BT /Drawn 1 Tf (a) Tj ET",
};

// An image of one pixel, its samples given in hex; the entries supply the colour space, the depth
// and whatever else the case needs.
std::string Pixel(const std::string& hex, const std::string& entries) {
  return StreamObject(hex, "/Subtype/Image/Width 1/Height 1/Filter/ASCIIHexDecode" + entries);
}

std::string ColorfulPdf() {
  std::string content;
  for (int i = 0; const char* way : kWaysToPaint) {
    // Ten squares of 40 points to a row, rows going down: i = 12 lands at x = 80 and y = 208. The
    // clip keeps shadings and tiles inside their square, and q and Q keep a colour from leaking
    // into the next one.
    content += fmt::format("q 40 0 0 40 {} {} cm 0 0 1 1 re W n {} Q\n", i % 10 * 40,
                           248 - i / 10 * 40, way);
    ++i;
  }
  // Ends with the key /Function, so whatever follows it in the resources below becomes its value.
  const std::string axial = "/ShadingType 2/ColorSpace/DeviceRGB/Coords[0 0 1 0]/Function";
  const std::string ramp = "/FunctionType 2/Domain[0 1]/N 1";
  const std::string tile = "/PatternType 1/TilingType 1/BBox[0 0 500 500]/XStep 500/YStep 500";
  // The list at the end supplies the objects from 20 on, in order: the palette is 20, the function
  // of /Inks 21, and so on to the form of /Borrowing at 33. An entry put in the middle shifts the
  // numbers of all that follow. The two forms have no resources: /Inheriting sets components in
  // the colour space current on the page, and /Borrowing takes /Lab from the page's resources.
  return FurnishedPdf(
      content,
      fmt::format(R"(
        /ColorSpace<< /Cal[/CalRGB<</WhitePoint[0.9505 1 1.089]/Gamma[2.2 2.2 2.2]
            /Matrix[0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505]>>]
          /Lab[/Lab<</WhitePoint[0.95 1 1.09]>>] /Stencil[/Pattern/DeviceRGB] /Palette 20 0 R
          /Spot[/Separation/Magenta/DeviceCMYK<<{1}/C0[0 0 0 0]/C1[0 1 0 0]>>]
          /Inks[/DeviceN[/A/B/C]/DeviceRGB 21 0 R] >>
        /Pattern<</Colored 22 0 R/Uncolored 23 0 R>>
        /Shading<< /Sampled<<{0} 24 0 R>> /Mesh 25 0 R
          /Stitched<<{0}<</FunctionType 3/Domain[0 1]/Bounds[]/Encode[0 1]
            /Functions[<<{1}/C0[1 0 0]/C1[1 1 0]>>]>>>>
          /PerComponent<<{0}[<<{1}>><<{1}/C0[1]>><<{1}/C1[0]>>]>> >>
        /XObject<</Inheriting 26 0 R/Deep 27 0 R/Inverted 28 0 R/Keyed 29 0 R/Indexed 30 0 R
          /Jpeg 31 0 R/Borrowing 33 0 R>>
        /ExtGState<</Tinting<</TR[<<{1}/C1[0.8]>><<{1}>><<{1}/C0[0.3]>><<{1}>>]>>>>
        /Font<</Drawn<</Subtype/Type3/FontBBox[0 0 1 1]/FontMatrix[1 0 0 1 0 0]/FirstChar 97
          /LastChar 97/Widths[1]/Encoding<</Differences[97/a]>>/CharProcs<</a 32 0 R>>>>>>)",
                  axial, ramp),
      {"[/Indexed/DeviceRGB 1<00000000c060>]",
       StreamObject("{}", "/FunctionType 4/Domain[0 1 0 1 0 1]/Range[0 1 0 1 0 1]"),
       StreamObject("1 0 0 rg 0 0 500 500 re f", tile + "/PaintType 1/Resources<<>>"),
       StreamObject("0 0 500 500 re f", tile + "/PaintType 2/Resources<<>>"),
       StreamObject("0f00ff",
                    "/FunctionType 0/Domain[0 1]/Range[0 1 0 1 0 1]/Size[2]/BitsPerSample 4"
                    "/Filter/ASCIIHexDecode"),
       StreamObject("000000ff8000 00ff00ff8000 0000ffff8000",
                    "/ShadingType 4/ColorSpace/DeviceRGB/BitsPerFlag 8/BitsPerCoordinate 8"
                    "/BitsPerComponent 8/Decode[0 3 0 3 0 1 0 1 0 1]/Filter/ASCIIHexDecode"),
       StreamObject("1 0.5 0.5 sc 0 0 1 1 re f", "/Subtype/Form/BBox[0 0 1 1]"),
       Pixel("ffff80000000", "/ColorSpace/DeviceRGB/BitsPerComponent 16"),
       Pixel("ff8000ff", "/ColorSpace/DeviceCMYK/BitsPerComponent 8/Decode[1 0 1 0 1 0 1 0]"),
       Pixel("ff0080", "/ColorSpace/DeviceRGB/BitsPerComponent 8/Mask[0 0 0 0 0 0]"),
       Pixel("80", "/ColorSpace 20 0 R/BitsPerComponent 1"), ScannedImageObject(ScannedJpeg()),
       StreamObject("1 0 d0 0 0.7 1 rg 0 0 1 1 re f"),
       StreamObject("/Lab cs 60 50 20 sc 0 0 1 1 re f", "/Subtype/Form/BBox[0 0 1 1]")});
}

TEST_F(GrayTest, EveryWayToPaintKeepsItsLightnessAndNothingElseChanges) {
  Write("in.pdf", ColorfulPdf());
  ASSERT_TRUE(MakeGray("in.pdf"));

  const Picture before = Render("in.pdf");
  const Picture after = Render("out.pdf");
  for (int i = 0; const char* way : kWaysToPaint) {
    // Three quarters across the square and halfway down. Pixels count from the top while the
    // content counts from the bottom, so y grows here where it shrinks there: i = 12 is read at
    // (110, 60).
    const int x = i % 10 * 40 + 30;
    // Moves i on to the next square, so x has to be worked out before this.
    const int y = i++ / 10 * 40 + 20;
    const Color color = before.At(x, y);
    // The weights for red, green and blue add up to 1, so white stays white. The green of 0 0.6 0
    // RG renders as 153 and gives 0.59 * 153, cut to 90.
    const auto gray = static_cast<int>(0.3 * color.red + 0.59 * color.green + 0.11 * color.blue);
    // Fails only if all three channels are equal: where green and blue differ, red is compared
    // with -1, which it cannot be. A square that was gray from the start would prove nothing about
    // the conversion.
    EXPECT_NE(color.red, color.green == color.blue ? color.blue : -1) << way;
    EXPECT_TRUE(IsNear(after.At(x, y), {gray, gray, gray})) << way << after.At(x, y) << color;
  }
  EXPECT_TRUE(IsGray(after));
  EXPECT_TRUE(IsGray(Render("out.pdf", 2)));
  // The jpeg entry shows that the scanned picture is still stored as JPEG after losing its
  // colours.
  EXPECT_THAT(RunProgram({"pdfimages", "-list", "out.pdf"}).out,
              ::testing::AllOf(Not(HasSubstr("rgb")), Not(HasSubstr("cmyk")), HasSubstr("jpeg")));
  ExpectFurnished("out.pdf");
}

TEST_F(GrayTest, RestrictionsStay) {
  Write("plain.pdf", SamplePdf({"Restricted"}));
  // With an empty user password the file opens for anyone, yet its permissions forbid changes. The
  // gray copy must still carry them.
  RunProgram(
      {"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", "plain.pdf", "in.pdf"});
  ASSERT_TRUE(MakeGray("in.pdf"));
  EXPECT_EQ(PdfText("out.pdf"), "Restricted");
  EXPECT_THAT(RunProgram({"qpdf", "--show-encryption", "out.pdf"}).out,
              HasSubstr("modify anything: not allowed"));
}

TEST_F(PellixTest, LockedAndDamagedPdfsAreRefusedUntouched) {
  Write("plain.pdf", SamplePdf({"Secret"}));
  RunProgram({"qpdf", "--encrypt", "user", "owner", "256", "--", "plain.pdf", "locked.pdf"});
  // The last case has a sound structure, and its damage shows only when the page's content is
  // decoded. The one before it is well formed but has nothing to convert.
  const std::pair<std::string, const char*> cases[] = {
      {Read("locked.pdf"), "password"},
      {"%PDF-1.4\nnothing more", "damaged"},
      {"", "empty"},
      {PdfOfObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 0/Kids[]>>"}),
       "no pages"},
      {PdfOfObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]/Contents 4 0 R>>",
                     StreamObject("not deflated", "/Filter/FlateDecode")}),
       "damaged"}};
  for (const auto& [bytes, reason] : cases) {
    Write("in.pdf", bytes);
    EXPECT_FALSE(MakeGray("in.pdf"));
    EXPECT_THAT(LastError().detail, HasSubstr(reason));
    EXPECT_FALSE(Exists("out.pdf"));
    // Without this, the error left by MakeGray could satisfy the check on Rework.
    SetLastError(0);
    EXPECT_FALSE(Rework("in.pdf", kPellixMrc | kPellixSearchable));
    EXPECT_THAT(LastError().detail, HasSubstr(reason));
    // Rework is given no second path, so the source itself is at stake and must keep its exact
    // bytes after a refusal.
    EXPECT_EQ(Read("in.pdf"), bytes);
  }
}

}  // namespace
}  // namespace ravelo::test
