// Watermark lists, through the command.
#include <fmt/core.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/programs.h"
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Converts a PDF of two empty pages with a set written for the test, so the text and ink in the
// result come from the watermark alone.
class WatermarkCommand : public Sandbox {
 protected:
  static constexpr char kResult[] = "out/in.pdf";

  WatermarkCommand() { Write("in.pdf", PagesPdf("", {"", ""})); }

  // Converts with a set that chooses the first of these items.
  static Outcome Convert(const std::vector<std::string>& items, const std::string& set_keys = "") {
    // The items become sections numbered from 1, and WMSECTION=1 chooses the first; the others are
    // reached only when a group includes them. The status must be 0 even if an item cannot be
    // stamped, as that is reported on the error stream. Both ini files stay behind, so a test can
    // run the command on them again.
    std::string list = fmt::format("[General]\nCount={}\n", items.size());
    for (int number = 1; const std::string& item : items) {
      list += fmt::format("[Control {}]\n{}\n", number++, item);
    }
    Write("list.ini", list);
    Write("sets.ini",
          fmt::format("[General]\nCount=1\n[Control 1]\nTitle=Set\nPDF VERSION=4\n{}\nWMINI={}\n"
                      "WMSECTION=1\nWMOPACITY=100\n",
                      set_keys, std::filesystem::absolute("list.ini").string()));
    const Outcome outcome =
        Ravelo({"convert", "in.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini"});
    EXPECT_EQ(outcome.status, 0) << outcome;
    EXPECT_TRUE(IsSoundPdf(kResult));
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    return outcome;
  }
};

TEST_F(WatermarkCommand, TheShippedSetsStamp) {
  Write("report.pdf", SamplePdf({"one", "two"}));
  const auto second_page = [](const std::string& set) {
    const Outcome outcome = Ravelo({"convert", "report.pdf", "-o", "out", "--set", set});
    EXPECT_EQ(outcome.err, "");
    // The path is taken from the first line of output, because repeated conversions number their
    // results.
    const std::string result = outcome.out.substr(0, outcome.out.find('\n'));
    EXPECT_TRUE(IsSoundPdf(result));
    return std::pair(PdfText(result, 2), InkOf(Render(result, 2)));
  };
  // This set adds nothing: the page keeps its own text alone.
  EXPECT_EQ(second_page("Standard").first, "two");
  // The name is that of the result, which is numbered here.
  EXPECT_THAT(second_page("Review copy").first,
              AllOf(HasSubstr("report_1.pdf, 2"), HasSubstr("CONFIDENTIAL"),
                    HasSubstr("Page 2 of 2"), HasSubstr("000002")));
  EXPECT_EQ(second_page("Page numbers").first, "two Page 2 of 2");
  EXPECT_EQ(second_page("Bates numbers").first, "two 000002");
  for (const char* set : {"Draft", "Confidential"}) EXPECT_GT(second_page(set).second.bottom, 550);
}

TEST_F(WatermarkCommand, AGroupStampsEachMemberOnceInItsOwnFont) {
  // "Nothing" names no item, "All" is the group itself and "Top" comes twice, which leaves one
  // stamp each of Top and Foot.
  Convert({"Title=All\nType=3\nInclude=Top,Nothing,All,Foot,Top",
           "Title=Top\nType=0\nText=1%P%\nTextSize=12\nAnchor=5",
           "Title=Foot\nType=0\nText=%P%1\nTextSize=12\nAnchor=7\nTextFont=Courier New"});
  // The digit is on opposite sides of %P% to tell the two apart: page 1 gives 11 and 11, page 2
  // gives 12 from Top and 21 from Foot.
  EXPECT_EQ(PdfText(kResult), "11 11 12 21");
  const std::string fonts = RunProgram({"pdffonts", kResult}).out;
  EXPECT_THAT(fonts, AllOf(HasSubstr("LiberationSans"), HasSubstr("LiberationMono")));
  // pdffonts prints two heading lines and then one line for each font, so a font embedded again
  // for the second page would show.
  EXPECT_EQ(std::ranges::count(fonts, '\n'), 2 + 2) << fonts;
}

TEST_F(WatermarkCommand, APictureNeedsNoPageNumber) {
  Write("blue.pdf", PagesPdf("0 0 1 rg 0 0 200 300 re f"));
  RunProgram({"pdftoppm", "-tiff", "-singlefile", "-r", "9", "blue.pdf", "logo"});
  Convert({"Title=Logo\nType=1\nFileName=logo.tif\nUnit=1\nAnchor=4\nXOffset=10\nWidth=20\n"
           "Height=10\nbKeepRatio=0"},
          "WMONFIRSTPG=1");
  // The sizes are in millimetres and the area in points: 10 mm is 28 points, 10 + 20 mm is 85, and
  // a height of 10 mm reaches from 272 down to 300. The tall picture is stretched to this flat
  // shape because bKeepRatio is 0.
  EXPECT_TRUE(IsAbout(InkOf(Render(kResult)), {28, 272, 85, 300}));
  // WMONFIRSTPG=1 keeps the stamp off the second page.
  EXPECT_EQ(InkOf(Render(kResult, 2)), Area{});
}

TEST_F(WatermarkCommand, AJobReadsAPictureOnceForAllItsFiles) {
  Write("blue.pdf", PagesPdf("0 0 1 rg 0 0 200 300 re f"));
  RunProgram({"pdftoppm", "-tiff", "-singlefile", "-r", "9", "blue.pdf", "logo"});
  Write("list.ini", "[General]\nCount=1\n[Control 1]\nTitle=Logo\nType=1\nFileName=logo.tif\n");
  Write("sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=Set\nWMINI=" +
                        std::filesystem::absolute("list.ini").string() + "\nWMSECTION=1\n");
  const auto openings = [](std::vector<std::string> files) {
    // The watch must be in place before the command runs. Without IN_NONBLOCK the last read would
    // wait for further events instead of ending the loop.
    const Descriptor events(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    // Events that follow alike are merged, so the closings keep the openings apart.
    EXPECT_GE(inotify_add_watch(events.get(), "logo.tif", IN_OPEN | IN_CLOSE), 0);
    files.insert(files.end(), {"-o", "out", "--overwrite", "--sets", "sets.ini"});
    files.insert(files.begin(), "convert");
    EXPECT_EQ(Ravelo(files).status, 0);
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(events.get(), buffer, sizeof buffer)) > 0;) {
      // Events of a watched file carry no name, unlike those of a folder, so each takes exactly
      // the size of the structure.
      for (const char* at = buffer; at < buffer + got; at += sizeof(inotify_event)) {
        count += (reinterpret_cast<const inotify_event*>(at)->mask & IN_OPEN) != 0;
      }
    }
    return count;
  };
  Write("other.pdf", Read("in.pdf"));
  // One file gives the measure, since reading the picture once may open it more than once; three
  // files must not raise the count.
  const int once = openings({"in.pdf"});
  EXPECT_GT(once, 0);
  EXPECT_EQ(openings({"in.pdf", "other.pdf", "blue.pdf"}), once);
  EXPECT_GT(InkOf(Render("out/blue.pdf")).right, 0);
  EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

TEST_F(WatermarkCommand, WhatCannotBeStampedIsNamedAndLeftOut) {
  Write("broken.png", "\x89PNG\r\n\x1a\nbroken");
  std::filesystem::create_directory("folder.pdf");
  // Five members fail, each in its own way, and must not stop the group: Odd is still stamped.
  // /dev/zero has no end, so it has to be turned down before it is read.
  const Outcome outcome = Convert(
      {"Title=All\nType=3\nInclude=Gone,Broken,Beyond,Device,Folder,Odd",
       "Title=Gone\nType=1\nFileName=gone.png", "Title=Broken\nType=1\nFileName=broken.png",
       "Title=Beyond\nType=2\nFileName=in.pdf\nPageIdentifier=3",
       "Title=Device\nType=2\nFileName=/dev/zero", "Title=Folder\nType=2\nFileName=folder.pdf",
       "Title=Odd\nType=0\nText=I\nTextColor=255,0\nAnchor=77\nXOffset=nan\nTextSize=999"});
  EXPECT_THAT(outcome.err, AllOf(HasSubstr("gone.png: no such file"), HasSubstr("broken.png"),
                                 HasSubstr("in.pdf: there is no page 3"),
                                 HasSubstr("/dev/zero: not a regular file but a device"),
                                 HasSubstr("folder.pdf: is a folder")));
  // Odd lands in the middle of the page in spite of its unusable anchor, offset and size. Its
  // colour gives two parts, and the missing third comes out as 120.
  EXPECT_EQ(Render(kResult).At(100, 150), (Color{255, 0, 120}));
}

// A size that reads as 0 is out of range, and gives way to the default; a watermark that still
// has no size is named.
TEST_F(WatermarkCommand, ASizeOfNothingIsIgnoredAndAWatermarkWithoutSizeIsNamed) {
  Write("blue.pdf", PagesPdf("0 0 1 rg 0 0 200 300 re f"));
  Write("blank.pdf", PagesPdf(""));
  const Outcome outcome = Convert(
      {"Title=All\nType=3\nInclude=Text,Page,Blank",
       "Title=Text\nType=0\nText=I\nTextSize=0\nTextColor=255,0,0\nAnchor=3",
       "Title=Page\nType=2\nFileName=blue.pdf\nPageIdentifier=1\nWidth=0\nHeight=none\nAnchor=1",
       "Title=Blank\nType=2\nFileName=blank.pdf\nPageIdentifier=1"});
  EXPECT_THAT(outcome.err, HasSubstr("blank.pdf: it has no size"));
  // One line in all: the sizes of Text and Page are replaced without a word, and only the blank
  // page is named.
  EXPECT_EQ(std::ranges::count(outcome.err, '\n'), 1) << outcome;
  const Picture page = Render(kResult);
  // The two stamps are told apart by colour, so each can be measured by itself on the same page.
  EXPECT_TRUE(IsAbout(AreaOf(page, kBlue), {0, 0, 26, 38}));
  EXPECT_GT(AreaOf(page, kRed).bottom - AreaOf(page, kRed).top, 40);
}

// Scripts that the chosen font lacks come from installed fonts that have them. A character that
// none has leaves a gap, not a box, and is named once in a job.
TEST_F(WatermarkCommand, TextThatTheFontCannotDrawComesFromAnotherOrIsNamed) {
  const Outcome scripts = Convert({"Title=T\nType=0\nText=ภาษาไทย हिन्दी\nTextSize=20"});
  EXPECT_EQ(scripts.err, "");
  EXPECT_THAT(PdfText(kResult, 1), HasSubstr("ภาษาไทย"));  // The other splits at a cluster.
  EXPECT_THAT(RunProgram({"pdffonts", kResult}).out,
              AllOf(HasSubstr("Thai"), HasSubstr("Devanagari")));

  // Drawn from the left, the gap adds no ink.
  Convert({"Title=T\nType=0\nText=x\nTextSize=40\nAnchor=4"});
  // The ink of "x" alone is the measure. A box drawn for the missing character would widen the
  // area in the second conversion.
  const Area ink = InkOf(Render(kResult));
  const std::string undrawn = "\uE000";
  Convert({"Title=T\nType=0\nText=x" + undrawn + "\nTextSize=40\nAnchor=4"});
  EXPECT_EQ(InkOf(Render(kResult)), ink);

  Write("second.pdf", Read("in.pdf"));
  // Uses the list and set that the last Convert left behind. Both files lack the same character,
  // yet the whole error text is one message, for the first file.
  const Outcome outcome =
      Ravelo({"convert", "in.pdf", "second.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "ravelo: in.pdf: the watermarks on it leave out \"" + undrawn +
                             "\" (U+E000): no installed font can draw them\n");

  // A line that the host draws whole, as one of right-to-left text, leaves it out and says so too;
  // a tab is drawn as a space.
  const struct {
    std::string line, drawn, err;
  } lines[] = {{"\u05e9\u05dc" + undrawn, "\u05e9", "(U+E000)"},
               {"ab\U0001D400" + undrawn, "ab", "(U+E000)"},
               {"a\tb", "b", ""}};
  for (const auto& [line, drawn, err] : lines) {
    const Outcome whole = Convert({"Title=T\nType=0\nText=" + line + "\nTextSize=40"});
    // Both must be empty or neither, because the substring check below cannot fail where no
    // message is expected.
    EXPECT_EQ(whole.err.empty(), err.empty()) << whole.err;
    EXPECT_THAT(whole.err, HasSubstr(err)) << line;
    EXPECT_THAT(PdfText(kResult, 1), HasSubstr(drawn)) << line;
  }
}

// Its content reaches past the bound of what is read as a whole megabyte repeated, so the watermark
// would lose what the page draws last. The page is found out once, and each result says so.
TEST_F(WatermarkCommand, APageWhoseContentIsTooLongToReadIsNamedAndLeftOut) {
  // A line has 100 bytes, so 10,485 of them fit in a megabyte and make 1,048,500 bytes. 257
  // repeats come to 269,464,500, just over 256 MiB (268,435,456), which 256 repeats would not
  // reach.
  constexpr int kMegabytes = 257;
  const std::string line = "% " + std::string(97, 'x') + "\n";
  std::string megabyte;
  while (megabyte.size() + line.size() <= (1 << 20)) megabyte += line;
  // The page draws a blue square first (object 4) and fills the whole page last (object 6).
  // Between them object 5 is named 257 times; it holds only PDF comments, which draw nothing, and
  // being stored once and compressed it keeps the file small.
  std::string streams = "4 0 R";
  for (int i = 0; i < kMegabytes; ++i) streams += " 5 0 R";
  Write("long.pdf",
        PdfOfObjects(
            {"<< /Type /Catalog /Pages 2 0 R >>",
             "<< /Type /Pages /MediaBox [0 0 200 300] /Count 1 /Kids [3 0 R] >>",
             "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents [" + streams + " 6 0 R] >>",
             StreamObject("0 0 1 rg 0 0 99 99 re f"),
             StreamObject(Deflated(megabyte), "/Filter /FlateDecode"),
             StreamObject("0 0 200 300 re f")}));
  Write("other.pdf", Read("in.pdf"));
  Write("list.ini",
        "[General]\nCount=1\n[Control 1]\nTitle=Long\nType=2\nPageIdentifier=1\nFileName=" +
            std::filesystem::absolute("long.pdf").string() + "\n");
  Write("sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=Set\nPDF VERSION=4\nWMINI=" +
                        std::filesystem::absolute("list.ini").string() +
                        "\nWMSECTION=1\nWMOPACITY=100\n");
  const Outcome outcome =
      Ravelo({"convert", "in.pdf", "other.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini"});
  EXPECT_EQ(outcome.status, 0) << outcome;
  const std::string reason = "long.pdf: a page's content is too long to be read whole";
  for (const std::string source : {"in.pdf", "other.pdf"}) {
    EXPECT_THAT(outcome.err, HasSubstr("ravelo: " + source + ": ")) << outcome;
    // Not even the blue square from the start may appear: the watermark is left out whole, not
    // stamped in part.
    EXPECT_EQ(InkOf(Render("out/" + source)), Area{});
  }
  size_t reasons = 0;
  for (size_t at = 0; (at = outcome.err.find(reason, at)) != std::string::npos; ++at) ++reasons;
  EXPECT_EQ(reasons, 2U) << outcome;
}

TEST_F(WatermarkCommand, AnUnusableItemStampsNothing) {
  // In turn: no title, no type, an unknown type, a group without members, and bytes that are no
  // key at all.
  for (const char* item : {"Type=0\nText=untitled", "Title=a\nText=untyped", "Title=a\nType=4",
                           "Title=a\nType=3", "\x01]["}) {
    EXPECT_THAT(Convert({item}).err, HasSubstr("has no item 1 that can be used")) << item;
    EXPECT_EQ(InkOf(Render(kResult)), Area{}) << item;
  }
  // A text item without a text counts as usable, so it stamps nothing and brings no message.
  EXPECT_EQ(Convert({"Title=Without a text\nType=0"}).err, "");
  EXPECT_EQ(InkOf(Render(kResult)), Area{});
}

}  // namespace
}  // namespace ravelo::test
