// A page as the source of a form: its layers, its marks and its annotations.
#include "pdf/watermark/page_form.h"
#include "tests/content/drawing.h"
#include "tests/support/hosted.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using PageSources = Hosted;

// The objects 5 and 6 are a hidden and a visible layer, and `more` begin at 7.
Sheet Layered(const std::string& content, const std::string& resources = "",
              const std::vector<std::string>& more = {}) {
  // /Member is bound to object 7 whatever that is, so content marked with it needs a layer
  // membership as the first of `more`.
  Sheet sheet = {content,
                 "/Properties << /Off 5 0 R /On 6 0 R /Member 7 0 R >> " + resources,
                 {"<< /Type /OCG /Name (Off) >>", "<< /Type /OCG /Name (On) >>"},
                 "/OCProperties << /OCGs [5 0 R 6 0 R] /D << /OFF [5 0 R] >> >>"};
  sheet.objects.insert(sheet.objects.end(), more.begin(), more.end());
  return sheet;
}

std::string Form(const std::string& content, const std::string& entries = "") {
  return StreamObject(content, "/Subtype /Form /BBox [0 0 100 100] " + entries);
}

std::string Repeated(const std::string& operations, int times) {
  std::string content;
  for (; times > 0; --times) content += operations;
  return content;
}

// What the sheet in "in.pdf" shows goes onto a blank one in "out.pdf".
void CopyVisible(const Sheet& sheet) {
  const PdfDocument target = Open("blank.pdf", Sheet().Pdf());
  {
    // The source closes at the end of this block, so by the save the form has to stand without it.
    const PdfDocument source = Open("in.pdf", sheet.Pdf());
    const CosObject form = CopyPageToForm(target.get(), source.get(), 0, false);
    Place(target.get(), 0, kPDEAfterLast, form, Shift(0, 0));
  }
  Save(target.get(), "out.pdf");
}

// Leaves the sheet as "in.pdf", which a caller can render afterwards, but not before.
Box MarkedArea(const Sheet& sheet) {
  const PdfDocument document = Open("in.pdf", sheet.Pdf());
  return BoxOf(host::PDPageGetBBox(HostPage(host::PDDocAcquirePage(document.get(), 0)).get()));
}

TEST_F(PageSources, LoseWhatIsHiddenAndLookTheSame) {
  const std::string secret = "BT /F1 9 Tf 9 50 Td (secret) Tj ET ";
  const std::string square = "20 20 30 30 re f ";
  // The first hidden part sets red and clips at 40 across, so the square from 20 to 50 must come
  // out red and end at 40. In the second the hidden operators move the text one line of 12 down
  // and, by -900 at size 9, 8.1 units further on before (shown). The third never closes its marks,
  // and form B in the fourth draws itself.
  const Sheet cases[] = {
      // The state that hidden content sets holds after it.
      Layered("/OC /Off BDC 1 0 0 rg 0 0 40 99 re W f " + secret +
              "BI /W 1 /H 1 /BPC 8 /CS /G ID x EI EMC " + square),
      Layered("BT /F1 9 Tf 9 99 Td 12 TL /OC /Off BDC /Span << /ActualText (secret) >> BDC "
              "2 1 (secret) \" EMC [(secret ) -900] TJ EMC (shown) Tj ET"),
      Layered("/OC /On BDC " + square + "/OC /Off BDC " + secret),
      Layered("/A Do /B Do /A Do", "/XObject << /A 7 0 R /B 8 0 R /C 9 0 R /D 10 0 R >>",
              {Form("/C Do /D Do"), Form("1 0 0 1 40 40 cm /C Do /B Do"),
               Form(square + "/OC /Off BDC " + secret + "EMC"), Form(secret, "/OC 5 0 R")}),
      // Forms borrow resources that they lack.
      Layered("/A Do", "/XObject << /A 7 0 R /B 8 0 R /C 9 0 R >>",
              {Form("/B Do", "/Resources << >>"), Form("/C Do"), Form(square)}),
      Layered(square + "/OC /Member BDC " + secret + "EMC", "",
              {"<< /Type /OCMD /OCGs [5 0 R 6 0 R] /P /AllOn >>"}),
      Layered("/OC /Member BDC " + square + "EMC", "",
              {"<< /Type /OCMD /VE [/And 6 0 R [/Not 5 0 R]] >>"}),
  };
  for (const Sheet& sheet : cases) {
    SCOPED_TRACE(sheet.content);
    CopyVisible(sheet);
    EXPECT_TRUE(IsSoundPdf("out.pdf"));
    // Two blank pages would also look the same, so something must have been painted.
    EXPECT_GT(InkBox(Render("out.pdf")).right, 0);
    EXPECT_TRUE(Render("out.pdf") == Render("in.pdf"));
    // Hidden text shows in neither render, so it is looked for in the text of the result.
    EXPECT_THAT(PdfText("out.pdf"), Not(HasSubstr("secret")));
  }
}

TEST_F(PageSources, TakeAlongOnlyTheResourcesThatTheyStillUse) {
  // A is drawn only in the hidden part and B nowhere, so neither is in use any more. The source is
  // searched, since a form that is not drawn gives no page text.
  CopyVisible(Layered("/OC /Off BDC /A Do EMC", "/XObject << /A 7 0 R /B 8 0 R >>",
                      {Form("(secret)"), Form("(secret)")}));
  EXPECT_THAT(PdfSource("out.pdf"), Not(HasSubstr("secret")));
}

TEST_F(PageSources, HaveTheMarkedAreaThatARendererPaints) {
  const std::string image =
      "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray";
  // The curve's control points reach 180, but the curve itself peaks at 140. The clip leaves 30 to
  // 80 by 60 to 80 of the large rectangle. The form that draws itself lands on 35 to 60 by 80 to
  // 130, and its recursion must come to an end. In the layered case the inner EMC closes only /P,
  // so the page-wide fill stays hidden.
  const Sheet cases[] = {
      {""},
      {"10 10 m 190 190 l n BT 3 Tr /F1 9 Tf 9 9 Td (unseen) Tj ET 50 60 -70 80 re f"},
      {"20 20 m 20 180 120 180 120 20 c f"},
      {"12 w 2 0 0 1 0 0 cm 30 50 m 70 50 l 50 120 l s"},
      {"q 30 30 50 50 re W n 0 60 200 200 re f Q 150 20 m 150 40 l S"},
      {"0 40 -50 0 120 30 cm BI /W 1 /H 1 /BPC 8 /CS /G ID x EI"},
      {"40 0 0 30 100 150 cm /I Do", "/XObject << /I 5 0 R >>", {StreamObject("x", image)}},
      {"1 0 0 1 10 10 cm /A Do",
       "/XObject << /A 5 0 R >>",
       {Form("50 50 500 500 re f /A Do", "/Matrix [.5 0 0 1 0 20]")}},
      {"/A Do",
       "/XObject << /A 5 0 R /B 6 0 R >>",
       {Form("/B Do", "/Resources << >>"), Form("9 9 9 9 re f")}},
      {"60 70 20 30 re W n /S sh",
       "/Shading << /S << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 200 0] "
       "/Function << /FunctionType 2 /Domain [0 1] /N 1 /C1 [.5] >> >> >>"},
      Layered("/OC /Off BDC /P BMC EMC 0 0 200 200 re f EMC 20 20 30 30 re f"),
  };
  for (const Sheet& sheet : cases) {
    const Box area = MarkedArea(sheet);
    EXPECT_TRUE(IsNear(area, InkBox(Render("in.pdf")), 1.5)) << sheet.content;
  }
}

TEST_F(PageSources, KeepTheirMarkedAreaPastTheLimitsOnMemory) {
  // The last Q matches the first q and ends the doubling, so the rectangle spans 20 to 60 by 30 to
  // 80. In the second path only the first two points and the last one set the area; the 80,000
  // between them lie inside it.
  const std::string cases[] = {
      "q 2 0 0 2 0 0 cm " + Repeated("q ", 5000) + Repeated("Q ", 5001) + "20 30 40 50 re f",
      "20 30 m 20 80 l " + Repeated("30 40 l 31 41 l ", 40'000) + "60 40 l f",
  };
  for (const std::string& content : cases) {
    EXPECT_TRUE(IsNear(MarkedArea({content}), {20, 30, 60, 80}, 0)) << content.substr(0, 20);
  }
}

TEST_F(PageSources, AreRefusedWhenAbsurdlyComplex) {
  const PdfDocument target = Open("blank.pdf", Sheet().Pdf());
  // In PDF a ( inside a string opens a further level, so this is one string nested 1.1 million
  // deep that never closes.
  const PdfDocument source = Open("in.pdf", Sheet{std::string(1'100'000, '(')}.Pdf());
  EXPECT_THAT([&] { CopyPageToForm(target.get(), source.get(), 0, false); },
              ::testing::ThrowsMessage<HostError>(HasSubstr("too complex")));
}

TEST_F(PageSources, MeasureTextByItsFont) {
  const Sheet cases[] = {
      {"BT /F1 20 Tf 30 150 Td 2 Tc 9 Tw 80 Tz (Él pj) Tj 0 -40 TD [(Wide) -2000 (Hg )] TJ ET"},
      {"BT /F1 1 Tf 0 20 -20 0 100 30 Tm 1.5 TL (Ill g) Tj (Mummy) ' ET"},
      {"BT /F1 20 Tf 30 90 Td (aag) Tj ET",
       "",
       {},
       "",
       "/Resources << /Font << /F1 << /Subtype /Type1 /BaseFont /Courier /FirstChar 97 "
       "/LastChar 103 /Widths [2000 0 0 0 0 0 600] >> >> >>"},
  };
  for (const Sheet& sheet : cases) {
    const Box area = MarkedArea(sheet);
    const Box ink = InkBox(Render("in.pdf"));
    EXPECT_TRUE(IsNear(area, ink, 10)) << sheet.content;
    // An area that is too large may be off by 10 units, one that cuts into the ink only by 1.
    EXPECT_TRUE(area.left <= ink.left + 1 && area.bottom <= ink.bottom + 1 &&
                area.right >= ink.right - 1 && area.top >= ink.top - 1)
        << area << " cuts " << ink;
  }
}

TEST_F(PageSources, ShowAnAppearanceUnderItsMatrixAndKnowHiddenAnnotations) {
  // The matrix sends (x, y) to (150 - y, 20 + x), so the 50 by 100 rectangle lands on 50 to 150 by
  // 20 to 70, as the last line expects.
  Sheet sheet = Layered("", "", {Form("0 0 50 100 re f", "/Matrix [0 1 -1 0 150 20]")});
  sheet.page = "/Annots [<< /Rect [9 8 1 2] /F 4 /AP << /N 7 0 R >> >> << /OC 5 0 R >> null]";
  const PdfDocument source = Open("in.pdf", sheet.Pdf());
  const HostPage page(host::PDDocAcquirePage(source.get(), 0));
  ASSERT_EQ(host::PDPageGetNumAnnots(page.get()), 3);
  const CosObject shown = host::PDPageGetAnnot(page.get(), 0);
  EXPECT_EQ(host::PDAnnotGetFlags(shown), 4u);
  EXPECT_TRUE(IsNear(BoxOf(host::PDAnnotGetRect(shown)), {1, 2, 9, 8}, 0));
  // The second annotation belongs to the layer that is off and the third is null; both are
  // counted, but report themselves as hidden.
  for (const int index : {1, 2}) {
    EXPECT_EQ(host::PDAnnotGetFlags(host::PDPageGetAnnot(page.get(), index)), kPDAnnotHidden);
  }

  const PdfDocument target = Open("blank.pdf", Sheet().Pdf());
  const HostPdeObject form(host::PDEFormCreateFromCosObj(shown.Get("AP").Get("N"), Shift(0, 0)));
  const CosObj copy = host::PDEContentToCosObj(host::PDEFormGetContent(form.get()),
                                               host::PDEElementGetBBox(form.get()),
                                               CosDocument(target.get()).handle());
  Place(target.get(), 0, kPDEAfterLast, copy, Shift(0, 0));
  Save(target.get(), "out.pdf");
  EXPECT_TRUE(IsNear(InkBox(Render("out.pdf")), {50, 20, 150, 70}, 1));
}

}  // namespace
}  // namespace ravelo::test
