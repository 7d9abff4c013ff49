#include "platform/office.h"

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

constexpr Duration kPatience = 120s;

bool Export(const std::string& document, int version = kPdf17) {
  return ExportDocumentToPdf(Wide(document), Wide("out.pdf"), version, kPatience);
}

TEST_F(Office, ReadsTextInEveryUsualEncoding) {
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
  for (int i = 0; i < 4000; ++i) noise += static_cast<char>(i * i / 7 + i);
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
  Write("out.pdf", "earlier");
  for (const auto& [name, bytes] : cases) {
    Write(name, bytes);
    EXPECT_FALSE(Export(name)) << name;
    EXPECT_NE(LastError().detail, "") << name;
  }
  EXPECT_EQ(Read("out.pdf"), "earlier");
}

TEST_F(Office, WritesTheVersionThatIsAskedForAndLeavesNothingBehind) {
  Write("a.rtf", "{\\rtf1 Hello}");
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
    EXPECT_THAT(source, HasSubstr("/GTS_PDFA1"));
  }
  EndIdleHelpers();
  EXPECT_THAT(List("."), ElementsAre("a.rtf", "out.pdf"));
  EXPECT_THAT(List(WideToUtf8(StateFolder()) + "helpers"), ElementsAre("1"));
  EXPECT_THAT(List(WideToUtf8(StateFolder()) + "helpers/1"), IsEmpty());
}

}  // namespace
}  // namespace ravelo::test
