// The shipped Pellix, through the command.
#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using PellixCommand = PellixTest;

TEST_F(PellixCommand, EveryKindOfSourceConvertsAndCombinesInGray) {
  Write("a.ps", SamplePostScript("Script"));
  Write("b.xps", SampleXps({"Fixed"}));
  Write("c.eml", "Subject: Letter\nContent-Type: text/html\n\n<font color=red>Red</font>");
  Write("d.msg", SampleMsg("Note", "Body"));
  Write("plain.pdf", FurnishedPdf("1 0 0 rg 0 0 99 99 re f", "", {}));
  RunProgram({"qpdf", "--encrypt", "key", "key", "256", "--", "plain.pdf", "e.pdf"});
  Write("passwords", "key\n");
  WriteSet("TELVORIAGRAYSCALE=1");

  // Convert gives each source its own PDF in out, while combine joins them in the order given, on
  // which the page checks below rely. Only e.pdf needs the password file.
  for (const auto& [verb, output] : {std::pair("convert", "out"), {"combine", "all.pdf"}}) {
    const Outcome outcome = Ravelo({verb, "a.ps", "b.xps", "c.eml", "d.msg", "e.pdf", "-o", output,
                                    "--sets", "sets.ini", "--password-file", "passwords"});
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_EQ(outcome.err, "");
  }
  ExpectFurnished("out/e.pdf");
  ASSERT_EQ(PageCount("all.pdf"), 6);
  // Five sources make six pages, the last two of them from e.pdf. HasSubstr("") matches any text,
  // so the fifth page is checked only for being gray.
  for (int page = 1; const char* text : {"Script", "Fixed", "Letter", "Note", "", "Typed words"}) {
    EXPECT_THAT(PdfText("all.pdf", page), HasSubstr(text));
    EXPECT_TRUE(IsGray(Render("all.pdf", page++))) << text;
  }
  for (const std::string& name : List("out")) EXPECT_TRUE(IsGray(Render("out/" + name))) << name;
}

TEST_F(PellixCommand, ALockedPdfWithoutItsPasswordFails) {
  Write("plain.pdf", SamplePdf({"Secret"}));
  RunProgram({"qpdf", "--encrypt", "key", "key", "256", "--", "plain.pdf", "a.pdf"});
  // Either key alone makes Pellix rework the PDF, so each must report the missing password and
  // leave nothing at the destination.
  for (const char* keys : {"TELVORIAGRAYSCALE=1", "TELVORIAMRC=1"}) {
    WriteSet(keys);
    const Outcome outcome = Ravelo({"convert", "a.pdf", "-o", "out", "--sets", "sets.ini"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("password"));
    EXPECT_FALSE(Exists("out/a.pdf"));
  }
}

TEST_F(PellixCommand, AScannedPictureBecomesSearchableSmallAndGray) {
  // Without a resolution of its own, the picture is given a huge page.
  std::string jpeg = ScannedJpeg();
  // A JFIF file starts with 2 bytes of start marker, 2 of segment marker, 2 of length, 5 of
  // identifier and 2 of version, which puts the unit at 13. A unit of 0 says that the densities
  // give only the shape of a pixel.
  constexpr size_t kDensityUnit = 13;
  jpeg[kDensityUnit] = 0;
  Write("a.jpg", jpeg);
  WriteSet("TELVORIAMRC=1\nTELVORIASEARCHABLE=1\nTELVORIAGRAYSCALE=1");
  const Outcome outcome = Ravelo({"convert", "a.jpg", "-o", "out", "--sets", "sets.ini"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_THAT(PdfText("out/a.pdf"), HasSubstr(kScannedLine));
  // A ccitt entry shows that a black and white layer was split off, and the lack of rgb that no
  // picture kept its colours.
  EXPECT_THAT(RunProgram({"pdfimages", "-list", "out/a.pdf"}).out,
              AllOf(HasSubstr("ccitt"), Not(HasSubstr("rgb"))));
}

}  // namespace
}  // namespace ravelo::test
