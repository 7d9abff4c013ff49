/*
 * Converts PostScript, EPS, XPS and mail sources to out.pdf and judges the result by its text, its
 * rendered pixels or the last error. Bad sources are checked for the reason they give and for
 * leaving an earlier out.pdf as it was. Some tests change the environment or the settings of the
 * process, so the order of those steps and of the checks matters.
 */
#include <fmt/core.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using DirectTest = PellixTest;

TEST_F(DirectTest, PostScriptConvertsWhateverItsName) {
  // On a gs command line such names could pass for an option, a file of arguments or a pipe to a
  // command. The last one is not valid UTF-8.
  for (const char* name : {"-dNOSAFER.ps", "@list.PS", "%pipe%touch x %d*.ps", "caf\xe9.ps"}) {
    // Two whole programs in one file: the text on page 2 shows that reading does not stop after
    // the first.
    Write(name, SamplePostScript("One") + SamplePostScript("Two"));
    ASSERT_TRUE(Convert(name, kPdf15)) << name;
    EXPECT_EQ(PdfText("out.pdf", 2), "Two");
    EXPECT_THAT(Read("out.pdf"), StartsWith("%PDF-1.5"));
  }
  EXPECT_TRUE(IsSoundPdf("out.pdf"));
  EXPECT_EQ(GetLastError(), 0U);
}

TEST_F(DirectTest, EpsIsCroppedToItsBox) {
  Write("a.eps",
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 200 180 240\n"
        "0 0 1 setrgbcolor 100 200 80 40 rectfill\n"
        "/Helvetica 9 selectfont 150 202 moveto 90 rotate (Upended) show\n");
  ASSERT_TRUE(Convert("a.eps"));
  const Picture picture = Render("out.pdf");
  // The box runs from 100 to 180 and from 200 to 240, which makes 80 by 40 points. The text runs
  // upward, and gs can turn a page to suit its text; a turned page would measure 40 by 80.
  EXPECT_EQ(std::pair(picture.width, picture.height), std::pair(80, 40));
  EXPECT_EQ(picture.At(2, 2), (Color{0, 0, 255}));
}

TEST_F(DirectTest, EveryDocumentOfAnXpsFileConverts) {
  for (const std::string name : {"a.xps", "a.oxps"}) {
    Write(name, SampleXps({"First", "Second"}, name == "a.oxps"));
    ASSERT_TRUE(Convert(name));
    EXPECT_EQ(PdfText("out.pdf"), "First Second");
    const Picture picture = Render("out.pdf", 2);
    EXPECT_EQ(std::pair(picture.width, picture.height), std::pair(432, 216));
    EXPECT_EQ(picture.At(70, 70), (Color{0, 0, 255}));
  }
}

TEST_F(DirectTest, AnXpsPictureWithAColorProfileIsDrawn) {
  // The picture is scaled to 900 points, more than the width and height of a Letter or A4 page, so
  // the pixel at (100, 100) lies inside it.
  Write("red.ps", "%!PS\n900 900 scale 1 1 8 [1 0 0 1 0 0] <ff0000> false 3 colorimage showpage");
  RunProgram({"gs", "-q", "-sDEVICE=xpswrite", "-o", "red.xps", "red.ps"});
  ASSERT_TRUE(Convert("red.xps")) << LastError().detail;
  EXPECT_TRUE(IsNear(Render("out.pdf").At(100, 100), {255, 0, 0}));
}

// libgxps parses as markup whatever a document sends it to, whatever the name of the part.
TEST_F(DirectTest, AnXpsPartIsBoundAsWhatItHolds) {
  // 33 MB, just past the bound of 32. The byte order mark and the newline come before the first
  // tag, so the part must be known as markup in spite of them and of its .xml name.
  const std::string markup = "\xEF\xBB\xBF\n<FixedPage>" + std::string(33 << 20, ' ');
  Write("a.xps", SampleXps({"First"}, false, {{"Documents/1/Pages/1.xml", markup}}));
  EXPECT_FALSE(Convert("a.xps"));
  EXPECT_THAT(LastError().detail,
              HasSubstr("a part too large to draw (Documents/1/Pages/1.xml: more than 32 MB)"));
  // As large as the part above but not markup, so the bound does not apply and the file converts.
  Write("a.xps", SampleXps({"First"}, false, {{"Resources/a.odttf", std::string(33 << 20, 'x')}}));
  EXPECT_TRUE(Convert("a.xps")) << LastError().detail;
}

TEST_F(DirectTest, BadSourcesFailWithAReasonAndLeaveTheDestination) {
  // gs takes options from this variable, and this one would lift its limits on files. The
  // invalidfileaccess cases below hold only if it has no effect.
  setenv("GS_OPTIONS", "-dNOSAFER", 1);
  const std::string here = std::filesystem::current_path();
  // The second document names a page that is stored under another name.
  std::string broken_page = SampleXps({"First", "Second"});
  for (size_t at = 0; (at = broken_page.find("Second.fpage", at)) != std::string::npos;) {
    // Both words have six letters, so the lengths and offsets recorded in the package stay true.
    broken_page.replace(at, 6, "Absent");
  }
  // A page whose markup inflates far, and a picture of too many pixels that only declares them.
  const std::string vast_page =
      SampleXps({"First"}, false, {{"vast.fpage", std::string(33 << 20, ' ')}});
  // The length of 29 is given because the bytes hold zeros, at which a plain C string would end.
  // 10000 by 9000 is 90 million pixels declared in a few bytes.
  const std::string vast_picture = SampleXps(
      {"First"}, false,
      {{"a.PNG",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x10\0\0\x23\x28\x08\x02\0\0\0", 29)}});
  Write("plain.pdf", SamplePdf({"Secret"}));
  // Past some depth the parser would leave the text out.
  const auto nested_mail = [](int depth) {
    std::string opening = "Subject: a\n";
    std::string closing;
    for (int level = 0; level < depth; ++level) {
      opening += fmt::format("Content-Type: multipart/mixed; boundary=b{0}\n\n--b{0}\n", level);
      // Put in front, so that the innermost part is closed first: a depth of 2 gives --b1-- and
      // then --b0--.
      closing = fmt::format("--b{}--\n", level) + closing;
    }
    return opening + "Content-Type: text/plain\n\nThe text\n" + closing;
  };
  // Each source is paired with a piece of the reason it must give. The three PostScript programs
  // that name files in this folder try to write, to read and to start a command. A program that
  // quits early ends without a PostScript error, so it is the lack of pages that must be noticed.
  // A depth of 101 is the first past the limit on nesting, and 2000 lies far beyond it.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"a.ps", SamplePostScript("One") + "nonsense", "PostScript error: undefined in nonsense"},
      {"a.ps", "%!PS\n", "shows no page"},
      {"a.ps", "%!PS\nquit showpage", "shows no page"},
      {"a.ps", "%!PS\n(" + here + "/written) (w) file showpage", "invalidfileaccess"},
      {"a.ps", "%!PS\n(" + here + "/plain.pdf) (r) file showpage", "invalidfileaccess"},
      {"a.ps", "%!PS\n(%pipe%touch " + here + "/written) (r) file showpage", "invalidfileaccess"},
      {"a.ps", RunProgram({"qpdf", "--encrypt", "u", "o", "256", "--", "plain.pdf", "-"}).out,
       "PostScript"},
      {"a.eps", "", "empty"},
      {"a.xps", "nonsense", "not a readable XPS file"},
      {"a.xps", broken_page, "not a readable XPS file"},
      {"a.xps", vast_page, "a part too large to draw (vast.fpage: more than 32 MB)"},
      {"a.xps", vast_picture, "a picture too large to draw (a.PNG: 10000 by 9000 pixels)"},
      // A part without a name, which the copy made to leave out colour profiles cannot hold.
      {"a.xps", Read(RAVELO_SOURCE_FOLDER "/fuzz/seeds/xps_package/nameless-part.xps"),
       "not a readable XPS file (a part is damaged)"},
      {"a.eml", "nonsense", "not a mail message"},
      {"a.eml", "Subject: a\nContent-Type: application/pkcs7-mime\n\nxyz", "encrypted"},
      {"a.eml", "Subject: a\nContent-Type: application/rtf\n\n{\\rtf1 a}", "only as RTF"},
      {"a.eml", "Subject: a\n\n" + std::string(33 << 20, 'a'),
       "more than 32 MB, too long to lay out"},
      {"a.eml", nested_mail(101), "parts nested more than 100 levels deep"},
      {"a.eml", nested_mail(2000), "parts nested more than 100 levels deep"},
      {"a.msg", "nonsense", "not a readable .msg file"},
  };
  // Stands in the way of all the cases: if one of them wrote a result, the check after the loop
  // would no longer find this word.
  Write("out.pdf", "earlier");
  for (const auto& [name, bytes, reason] : cases) {
    Write(name, bytes);
    EXPECT_FALSE(Convert(name)) << reason;
    EXPECT_THAT(LastError().detail, HasSubstr(reason));
  }
  EXPECT_EQ(Read("out.pdf"), "earlier");
  EXPECT_FALSE(Exists("written"));
}

TEST_F(DirectTest, EndlessPostScriptIsStopped) {
  SetValue(kPellixKey, u"TimeLimit", u"1");
  // A loop that does nothing, one that makes pages without end and one that prints without end:
  // the limit must hold whether or not output keeps coming.
  for (const char* body : {"", "showpage", "(chatter) print flush"}) {
    Write("a.ps", std::string("%!PS\n{") + body + "} loop");
    EXPECT_FALSE(Convert("a.ps"));
    EXPECT_EQ(GetLastError(), kTimedOut) << body;
    // With WNOHANG, waitpid gives 0 while a child still runs and its id if it ended uncollected.
    // Only when no child is left does it give -1.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process is left";
  }
  EXPECT_FALSE(Exists("out.pdf"));
}

TEST_F(DirectTest, AProgramThatIsNotInstalledIsNamed) {
  Write("a.ps", SamplePostScript("One"));
  Write("a.pdf", FurnishedPdf("0 0 9 9 re f", "", {}));
  const char* const inherited = std::getenv("PATH");
  // Copied, because setenv may change or free what getenv pointed to.
  const std::string path = inherited ? inherited : "";
  setenv("PATH", "/nowhere", 1);
  EXPECT_FALSE(Convert("a.ps"));
  EXPECT_THAT(LastError().detail, StartsWith("cannot start gs"));
  // Cleared, so that the next check cannot be met by the error of the conversion above.
  SetLastError(0);
  EXPECT_FALSE(Rework("a.pdf", kPellixSearchable));
  EXPECT_THAT(LastError().detail, StartsWith("cannot start gs"));
  // Later tests in this process need their programs again. The checks above are EXPECT, which go
  // on after a failure, so this line is reached.
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace ravelo::test
