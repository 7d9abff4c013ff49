// Documents through the command, with the real office helper.
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Documents = Sandbox;

// The first paragraph is a heading of outline level 0, so there is something to make a bookmark
// of, and \page forces a second page.
constexpr char kTwoPages[] =
    R"({\rtf1{\stylesheet{\s1\outlinelevel0 heading 1;}}\s1\outlinelevel0 First\par\pard\page Second})";

TEST_F(Documents, WithAwkwardNamesArePrintedPageByPageAndBadOnesRefused) {
  // The leading dash would read as an option, which is why the command line below has "--" before
  // the sources. The quotes, $(e), %41 and #f? would change if a shell or a URL parser took the
  // name apart.
  const std::string title = "-a b 'c' \"d\" $(e) %41 #f?";
  Write(title + ".rtf", kTwoPages);
  Write(title + " 2.txt", "Plain");
  Write("bad.docx", "No document");
  const Outcome outcome = Ravelo(
      {"convert", "--verbose", "-o", "out", "--", title + ".rtf", "bad.docx", title + " 2.txt"});
  // One refused document is enough for status 1, though the other two are still converted.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, AllOf(HasSubstr(".rtf, page 1"), HasSubstr(".rtf, page 2"),
                                 HasSubstr("bad.docx: its contents are not")));
  // A space sorts before a dot, so " 2.pdf" comes first.
  ASSERT_THAT(List("out"), ElementsAre(title + " 2.pdf", title + ".pdf"));
  const std::string result = "out/" + title + ".pdf";
  EXPECT_TRUE(IsSoundPdf(result));
  EXPECT_EQ(PdfText(result, 2), "Second");
  EXPECT_THAT(PdfSource(result), AllOf(HasSubstr("(Tavrin Welkin)"), Not(HasSubstr("/Outlines"))));
  // The three sources and the folder out, so nothing else was left beside them.
  EXPECT_EQ(List(".").size(), 4);
  EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

TEST_F(Documents, FollowTheSetsVersionAndWordOptions) {
  Write("a.rtf", kTwoPages);
  Write("word.ini", "[Setting]\nBookmark=1\n");
  // The set names the Word options by absolute path. Its version -3 shows up in the result as
  // PDF/A part 2, and Bookmark=1 as the outlines that the test above finds missing without it.
  Write("sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=A\nPDF VERSION=-3\nWordSettingIni=" +
                        std::filesystem::absolute("word.ini").string());
  ASSERT_EQ(Ravelo({"convert", "a.rtf", "-o", "out", "--sets", "sets.ini"}).status, 0);
  EXPECT_THAT(PdfSource("out/a.pdf"), AllOf(HasSubstr("<pdfaid:part>2"), HasSubstr("/Outlines")));
}

TEST_F(Documents, HandTheDriverTheSetsChoices) {
  UseScriptedApplication();
  // With keep-settings the scripted application leaves copies of the settings it was given, named
  // after the document, which are read back below.
  Write("a.doc", "keep-settings print a");
  // The section is number 2, so a selection that fell back to the first would be noticed.
  Write("list.ini", "[General]\nCount=2\n[Control 2]\nTitle=Small\nAutoCompressionRate=30\n");
  Write("sets.ini",
        "[General]\nCount=1\n[Control 1]\nTitle=A\nPDF VERSION=5\nCOMPRESSIONSECTION=2\n"
        "COMPRESSIONINI=" + std::filesystem::absolute("list.ini").string());
  ASSERT_EQ(Ravelo({"convert", "a.doc", "-o", "out", "--sets", "sets.ini"}).status, 0);
  const IniFile compression = IniFile::Load(Wide("a.doc.Compression"));
  EXPECT_EQ(compression.GetInt(u"General", u"CurrentSelection"), 2);
  EXPECT_EQ(compression.GetInt(u"Control 2", u"AutoCompressionRate"), 30);
  EXPECT_EQ(IniFile::Load(Wide("a.doc.General")).GetInt(u"General", u"Compatible"), 1);
}

}  // namespace
}  // namespace ravelo::test
