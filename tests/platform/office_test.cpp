/*
 * Checks the export of documents to PDF by its results: a test writes a document, exports it and
 * looks for text or markers in the PDF. Export writes to the same out.pdf each time, so a later
 * result replaces the earlier one, and a refused document has to leave it alone. The last test
 * ends the idle helpers before it looks for leftovers.
 */
#include "platform/office.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/descriptor.h"
#include "platform/folders.h"
#include "platform/helper.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ravelo/settings.h"
#include "tests/support/judges.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Office = Sandbox;

// An upper limit for one export, so that a stuck conversion fails the test instead of holding it
// up.
constexpr Duration kPatience = 120s;

bool Export(const std::string& document, int version = kPdf17) {
  return ExportDocumentToPdf(Wide(document), Wide("out.pdf"), version, kPatience);
}

TEST_F(Office, ReadsTextInEveryUsualEncoding) {
  // The extension and the content both count: RTF in a .log stays literal, while a table in HTML
  // is read from an .xls. In literal.csv, 007 keeps its zeros, =1+1 is not worked out and the 20
  // digits are not rounded. cut.txt ends within a UTF-8 character, which must not spoil the text
  // before it. Sheets show their file's name first, as in "commas a b,c".
  const struct {
    const char* name;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"utf8.txt", "Grüße 日本", "Grüße 日本"},
      {"cut.txt", "Grüße \xE6", "Grüße"},
      {"western.txt", "h\xE9llo w\xF6rld", "héllo wörld"},
      {"little.txt", "\xFF\xFEh\0\xE9\0"s, "hé"},
      {"unmarked.txt", "\0h\0\xE9\0l\0l\0o"s, "héllo"},
      {"literal.log", "{\\rtf1 x}", "{\\rtf1 x}"},
      {"markup.txt", "<html><b>x</b></html>", "<html><b>x</b></html>"},
      {"literal.csv", "007,1/2,=1+1,12345678901234567890", "007 1/2 =1+1 12345678901234567890"},
      {"commas.csv", "a,\"b,c\"\n", "commas a b,c"},
      {"wide.csv", "\xFF\xFEx\0;\0\xE9\0"s, "wide x é"},
      {"tabs.xls", "left\tright\n", "left right"},
      {"table.xls", "<html><table><tr><td>cell</td></tr></table></html>", "cell"},
      {"part.htm", "Some <b>bold</b> é", "Some bold é"},
      {"page.html", "<html><body><p>Gr&uuml;ße</p></body></html>", "Grüße"},
  };
  for (const auto& each : cases) {
    Write(each.name, each.bytes);
    ASSERT_TRUE(Export(each.name)) << each.name << ": " << LastError().detail;
    EXPECT_THAT(PdfText("out.pdf"), HasSubstr(each.text)) << each.name;
  }
}

TEST_F(Office, RefusesWhatIsNotWhatItsExtensionSays) {
  std::string noise;
  // The same bytes on every run: i = 3 gives 9 / 7 + 3 = 4.
  for (int i = 0; i < 4000; ++i) noise += static_cast<char>(i * i / 7 + i);
  // The cut files start with the right signature, so a look at the first bytes is not enough to
  // refuse them.
  const std::pair<const char*, std::string> cases[] = {
      {"noise.doc", noise},
      {"noise.xls", noise},
      {"noise.txt", noise},
      {"noise.html", noise},
      {"words.docx", "This is no document."},
      {"angle.doc", "<neither is this"},
      {"cut.xlsx", "PK\x03\x04" + noise},
      {"cut.ppt", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + noise},
      {"cut.rtf", "{\\rtf1 Hello {\\b wor"},
  };
  // Stands in for an earlier result, which no refused export may replace or remove.
  Write("out.pdf", "earlier");
  for (const auto& [name, bytes] : cases) {
    Write(name, bytes);
    EXPECT_FALSE(Export(name)) << name;
    EXPECT_NE(LastError().detail, "") << name;
  }
  EXPECT_EQ(Read("out.pdf"), "earlier");
}

TEST_F(Office, RefusesAPackageThatIsCutOffOrFailsItsChecksum) {
  std::string package = Read(RAVELO_SOURCE_FOLDER "/tests/platform/small.odt");
  Write("whole.odt", package);
  // The text can be found because it is stored uncompressed in the package. If it were missing,
  // replace would throw on npos.
  const size_t amount = package.find("Pay 100");
  Write("cut.odt", package.substr(0, amount));
  // "Pay 1" becomes "Pay 9", so 100 reads 900. The length stays the same and only the checksum
  // gives the change away. replace alters `package` itself, so it comes last.
  Write("changed.odt", package.replace(amount, 5, "Pay 9"));
  EXPECT_TRUE(Export("whole.odt"));
  EXPECT_FALSE(Export("cut.odt"));
  EXPECT_FALSE(Export("changed.odt"));
}

TEST_F(Office, TakesPicturesFromBesideAPageButNeverFromANetwork) {
  const Descriptor server(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The port is left at zero, so the kernel picks a free one, which getsockname then tells.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  ASSERT_EQ(bind(server.get(), generic, size), 0);
  ASSERT_EQ(listen(server.get(), SOMAXCONN), 0);
  ASSERT_EQ(getsockname(server.get(), generic, &size), 0);

  // 37 pixels in one row, an unusual width that is easy to find in the PDF. The blank and the # in
  // the folder's name need escaping in a URL, or the picture beside the page would not be found.
  Write("in #1/near.pbm", "P1 37 1 " + std::string(36, '1') + "0\n");
  Write("in #1/part.html", "Two: <img src='near.pbm'><img src='http://127.0.0.1:" +
                               std::to_string(ntohs(address.sin_port)) + "/far.png'>");
  ASSERT_TRUE(Export("in #1/part.html"));
  EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/Width 37"));
  // Nobody accepts connections, but one waiting in the queue would make the socket readable.
  EXPECT_FALSE(WaitForAny({server.get()}, kNoWait));
}

TEST_F(Office, WritesTheVersionThatIsAskedForAndLeavesNothingBehind) {
  Write("a.rtf", "{\\rtf1{\\info{\\title Q&A}}Hello}");
  ASSERT_TRUE(Export("a.rtf", kPdf14));
  EXPECT_THAT(Read("out.pdf"), StartsWith("%PDF-1.4"));

  const std::tuple<int, std::string, std::string> archival[] = {
      {kPdfA1b, "1", "B"}, {kPdfA2u, "2", "U"}, {kPdfA3b, "3", "B"}};
  for (const auto& [code, part, level] : archival) {
    ASSERT_TRUE(Export("a.rtf", code));
    EXPECT_TRUE(IsSoundPdf("out.pdf"));
    const std::string source = PdfSource("out.pdf");
    EXPECT_THAT(source, HasSubstr("<pdfaid:part>" + part));
    EXPECT_THAT(source, HasSubstr("<pdfaid:conformance>" + level));
    // The title's ampersand has to be escaped, as the metadata is XML.
    EXPECT_THAT(source, HasSubstr(">Q&amp;A<"));
    // The output intent bears this name in parts 2 and 3 of PDF/A as well.
    EXPECT_THAT(source, HasSubstr("/GTS_PDFA1"));
  }
  EndIdleHelpers();
  EXPECT_THAT(List("."), ElementsAre("a.rtf", "out.pdf"));
  // All four exports made do with one helper folder, and nothing of theirs is left in it.
  EXPECT_THAT(List(WideToUtf8(StateFolder()) + "helpers"), ElementsAre("1"));
  EXPECT_THAT(List(WideToUtf8(StateFolder()) + "helpers/1"), IsEmpty());
}

}  // namespace
}  // namespace ravelo::test
