/*
 * Runs conversions under a document-information file and checks what becomes of a PDF's Info
 * entries, its XMP packet and the viewing options in its catalog. A test may first replace the
 * fixture's three-page "in.pdf" with a one-page source that carries these. Apply then writes the
 * settings, converts, and hands back the result's source for matching. The result goes to another
 * folder, so a test can apply several settings in turn to the same input.
 */
#include "tests/document/converting.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// "Secret" stands wherever a strip must reach; the author is in the packet only.
constexpr char kPacket[] = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:d="http://purl.org/dc/elements/1.1/"
  xmlns:pdf="http://ns.adobe.com/pdf/1.3/" pdf:Keywords="Secret words" pdf:Producer="Old producer">
<d:title><rdf:Alt><rdf:li xml:lang="x-default">Secret title</rdf:li></rdf:Alt></d:title>
<d:creator><rdf:Seq><rdf:li>Secret author</rdf:li></rdf:Seq></d:creator>
<d:description><rdf:Alt><rdf:li xml:lang="x-default">Secret subject</rdf:li></rdf:Alt></d:description>
<d:rights>Kept rights</d:rights>
</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";

class Information : public Converting {
 protected:
  // The packet as the file stores it, under these further entries of its stream.
  static void WriteDescribedSource(const std::string& packet = kPacket,
                                   const std::string& entries = "") {
    // The objects are numbered from 1, so 4 0 R is the packet and 5 0 R the Info dictionary. The
    // layout and the reading direction are there for the open options to replace.
    Write("in.pdf",
          PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R /PageLayout /OneColumn "
                        "/ViewerPreferences << /Direction /R2L >> >>",
                        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] >>",
                        StreamObject(packet, "/Type /Metadata /Subtype /XML " + entries),
                        "<< /Title (Secret title) /Company (Secret firm) /Trapped /False "
                        "/Producer (Old producer) >>"},
                       "/Info 5 0 R"));
  }

  // The result's source after this document-information file was applied.
  static std::string Apply(const std::string& ini) {
    Write("info.ini", ini);
    EXPECT_EQ(Convert("UseDocumentInfo=1\nDocumentInfoIni=info.ini").status, 0);
    return PdfSource(kResult);
  }
};

TEST_F(Information, EntriesAreAddedAndThePacketFollows) {
  WriteDescribedSource();
  // Title and title are two entries, as names keep their case. Long is cut from 200 characters to
  // 127, and Empty leaves no entry. Author stands after the line without an equals sign and has no
  // effect, so the packet keeps its own.
  const std::string result = Apply(
      "[Document Info]\nTitle=Größe <&> 大\ntitle=lower\nEmpty=\nLong=" + std::string(200, 'x') +
      "\nBaseURL=https://example.org/\nLang=de\nno equals sign\nAuthor=dropped\n");
  EXPECT_THAT(RunProgram({"pdfinfo", kResult}).out, ContainsRegex("Title: +Größe <&> 大\n"));
  EXPECT_THAT(result,
              AllOf(HasSubstr("/title (lower)"), HasSubstr("/Company (Secret firm)"),
                    HasSubstr("/Long (" + std::string(127, 'x') + ")"),
                    HasSubstr("/URI << /Base (https://example.org/) >>"), HasSubstr("/Lang (de)"),
                    HasSubstr(">Größe &lt;&amp;&gt; 大<"), HasSubstr("Secret author")));
  EXPECT_THAT(result, AllOf(Not(HasSubstr("Secret title")), Not(HasSubstr("/Empty")),
                            Not(HasSubstr("dropped"))));
}

TEST_F(Information, AStripReachesThePacketToo) {
  WriteDescribedSource();
  EXPECT_THAT(Apply("[General]\nbDoNotAddDocuInfo=1\n[Document Info]\nAuthor=Secret new"),
              AllOf(Not(HasSubstr("Secret")), HasSubstr("Kept rights"),
                    HasSubstr("<< /Producer (Old producer) /Trapped /False >>")));
  // With nCompatible=-8 the same strip spares the Info title, but the packet's author still goes.
  EXPECT_THAT(Apply("[General]\nbDoNotAddDocuInfo=1\nnCompatible=-8"),
              AllOf(HasSubstr("/Title (Secret title)"), Not(HasSubstr("Secret author"))));
}

TEST_F(Information, AStripTakesAwayAPacketThatIsTooDeepToRead) {
  std::string packet = kPacket;
  std::string nest;
  // The 200,000 tags open and then close again, so the packet stays well-formed and only its depth
  // is in the way.
  for (const char* tag : {"<a>", "</a>"}) {
    for (int level = 0; level < 200'000; ++level) nest += tag;
  }
  WriteDescribedSource(packet.insert(packet.find("Secret title"), nest));
  EXPECT_THAT(Apply("[General]\nbDoNotAddDocuInfo=1"), Not(HasSubstr("Secret")));
}

TEST_F(Information, APacketThatInflatesFarIsKeptAsItIsStored) {
  std::string packet = kPacket;
  // 17 MiB of spaces before the closing instruction are legal XML and deflate to very little, so a
  // result under 1 MiB shows that the packet was not written out inflated.
  const std::string stored =
      Deflated(packet.insert(packet.find("<?xpacket end"), std::string(17 << 20, ' ')));
  WriteDescribedSource(stored, "/Filter /FlateDecode");
  for (const char* ini : {"", "[Document Info]\nTitle=New title"}) {
    // Apply is called for its conversion alone; the comparison needs the file's bytes as stored,
    // not the source that it returns.
    const std::string result = (Apply(ini), Read(kResult));
    EXPECT_LT(result.size(), 1 << 20) << ini;
    EXPECT_NE(result.find(stored), std::string::npos) << ini;
  }
  // Reads the result of the last round, where the new title reached the Info entries although the
  // packet was left alone.
  EXPECT_THAT(RunProgram({"pdfinfo", kResult}).out, ContainsRegex("Title: +New title\n"));
  // Like any packet that cannot be read, it goes with a strip.
  EXPECT_THAT(Apply("[General]\nbDoNotAddDocuInfo=1"), Not(HasSubstr("/Metadata")));
}

TEST_F(Information, DefaultOpenOptionsReplaceTheDocumentsOwn) {
  WriteDescribedSource();
  // The expected dictionary closes right after its three entries, so the source's /Direction must
  // be gone as well.
  EXPECT_THAT(Apply("[Open Option]\nMagnification=100\nInitialPage=9\nInitialWindow=3"),
              AllOf(HasSubstr("/PageMode /UseNone"), Not(HasSubstr("/PageLayout")),
                    Not(HasSubstr("/OpenAction")),
                    HasSubstr("/ViewerPreferences << /HideMenubar false /HideToolbar false "
                              "/HideWindowUI false >>")));
}

TEST_F(Information, OpenOptionsReachTheCatalog) {
  // The source here is the fixture's three-page one. Where a pattern goes on after the
  // destination, it checks which page object 2 is: page 3 as asked, or page 1 for -4. A zoom of 0
  // in /XYZ leaves the viewer's zoom as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"Magnification=8", "/D \\[ 2 0 R /XYZ 0 792 1.25 \\] /S /GoTo"},
      {"InitialPage=3", "/D \\[ 2 0 R /XYZ 0 792 0 \\].*Page 3 2 0 obj"},
      {"Magnification=2\nInitialPage=-4", "/D \\[ 2 0 R /FitH 792 \\].*Page 1 2 0 obj"},
      {"Magnification=3", "/D \\[ 2 0 R /Fit \\]"},
      {"Layout=4\nNavigationPane=1", "/PageLayout /TwoColumnLeft /PageMode /UseOutlines"},
      {"NavigationPane=3\nInitialWindow=4",
       "/PageMode /FullScreen.*/NonFullScreenPageMode /UseNone"},
      {"InitialWindow=2\nbDocumentTitle=1\nbHideControl=1",
       "/CenterWindow true /DisplayDocTitle true .*/HideWindowUI true"},
  };
  for (const auto& [keys, pattern] : cases) {
    EXPECT_THAT(Apply(std::string("[Open Option]\n") + keys), ContainsRegex(pattern)) << keys;
  }
}

}  // namespace
}  // namespace ravelo::test
