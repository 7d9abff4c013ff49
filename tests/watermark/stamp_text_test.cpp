// Macros, numbers, page ranges and lines: all that is decided before anything is drawn.
#include "pdf/document/open.h"
#include "pdf/watermark/line_breaking.h"
#include "pdf/watermark/page_ranges.h"
#include "pdf/watermark/text_macros.h"
#include "platform/text.h"
#include "tests/support/hosted.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using ::testing::MatchesRegex;

std::string Expand(const std::string& text, const StampContext& context) {
  return WideToUtf8(ExpandTextMacros(Utf8ToWide(text), context));
}

// A macro that is not known loses its percent signs and keeps its text, and names are
// case-sensitive, so %author% becomes author. The %P%.pdf row shows that an inserted value is not
// expanded again.
TEST(Macros, OddTextsStayReadable) {
  const std::pair<const char*, const char*> cases[] = {
      {"100%%", "100%"},        {"Total %N", "Total N"}, {"%X%%author%", "Xauthor"},
      {"% P %,%#P#x%", "8,8"},  {"%##%", "##"},          {"%\"%P%", "\"%P%"},
      {"%FileName%", "%P%.pdf"}};
  for (const auto& [text, expected] : cases) {
    // Both page indices count from 0 and %P% counts from 1 at the start of the range, so index 9
    // in a range from index 2 gives 9 - 2 + 1 = 8.
    EXPECT_EQ(Expand(text, {.resultPath = u"/out/%P%.pdf", .pageIndex = 9, .firstRangePage = 2}),
              expected);
  }
  // Blanks within the signs pass for expansion above, but not for this check.
  for (const char16_t* text : {u"a%P%", u"%B%", u"%B#3%"}) EXPECT_TRUE(HasPageMacro(text));
  for (const char16_t* text : {u"% P %", u"%p%", u"%N%"}) EXPECT_FALSE(HasPageMacro(text));
}

TEST(Macros, BatesNumbers) {
  // The fields after B are width, start, style, step, prefix and suffix. The number is start +
  // index * step: %B#3#5#0#2% at index 2 gives 5 + 2 * 2 = 9, padded to 009. A sign counts towards
  // the width, and a prefix without a suffix is dropped.
  const struct {
    const char* text;
    // Styles 1 and 2 are Roman, 3 and 4 are letters. Letters carry like digits: 27 is AA, and 703,
    // one past ZZ, is aaa. Zero has no Roman form and gives nothing, while 2000000000 falls back
    // to plain digits.
    int index;
    std::string expected;
  } cases[] = {
      {"%B%", 0, "000001"},
      {"%B#3#5#0#2%", 2, "009"},
      {"%B#6##0%", 0, "000000"},
      {"%B# #-5%", 0, "-00005"},
      {"%B#6#1#1#1%", 1993, "mcmxciv"},
      {"%B#6#4000#2%", 9, "MMMMIX"},
      {"%B#6#0#1%", 0, ""},
      {"%B#6#1#4#1%", 26, "AA"},
      {"%B#6#703#3%", 0, "aaa"},
      {R"(%B#5#10#0#1#"CASE-"#"-C"%)", 1, "CASE-00011-C"},
      {R"(%B#1#1#0#1#"%#""a"#""%)", 0, "%#\"a1"},
      {R"(%B#1#1#0#1#"Doc "%)", 0, "1"},
      {R"(%B#1#1#9#1#"<"#">"%)", 0, "<>"},
      {"%B#1#2147483647#0#2147483647%", 3, "8589934588"},
      {"%B#1#2000000000#2%", 0, "2000000000"},
      {"%B#2000000000%", 0, std::string(254, '0') + "1"},
  };
  for (const auto& [text, index, expected] : cases) {
    EXPECT_EQ(Expand(text, {.stampCount = index}), expected) << text;
  }
}

class DocumentMacros : public Hosted {
 protected:
  // The info dictionary becomes object 4, to which the trailer entry points. A further call in the
  // same test overwrites own.pdf.
  static std::string ExpandWithInfo(const std::string& text, const std::string& info) {
    Write("own.pdf", PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>", info},
                                  "/Info 4 0 R"));
    // The opened document is a temporary that lives to the end of this statement, so the raw
    // pointer is valid while Expand runs.
    return Expand(text, {OpenPdfWithPasswordProcs(Wide("own.pdf")).get()});
  }
};

TEST_F(DocumentMacros, ShowTheDocumentAndTheClock) {
  EXPECT_EQ(ExpandWithInfo("%Title%|%Author%|%Subject%|%CreateDate%|%N%|%FileName%",
                           "<< /Title <FEFF041603A9> /Author (Ren\\351) "
                           "/CreationDate (D:20240229130507+01'00') >>"),
            "ЖΩ|René||2024-02-29 13:05:07|1|own.pdf");
  // A date without a time is shown as it is written; the full one above is reformatted, and its
  // zone is dropped.
  EXPECT_EQ(ExpandWithInfo("%CreateDate%", "<< /CreationDate (D:20240229) >>"), "D:20240229");
  EXPECT_THAT(Expand("%Y%-%M%-%D% %H%:%m%:%S%", {}),
              MatchesRegex("2[0-9]{3}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9]"));
}

// Pages count from 0. Parity 1 keeps the even indices, 2 the odd ones, and 0 or 7 filters nothing.
// One unreadable entry, as in "1,a", discards the whole text and selects all pages, whereas "3-1"
// is readable and selects none.
TEST(PageRanges, SelectPagesOrAllWhenUnreadable) {
  const struct {
    const char16_t* text;
    int parity;
    const char* pages;
  } cases[] = {{u"0-0", 0, "0"},        {u", 0 - 2,\t4 ,", 0, "0124"},
               {u"3-1", 0, ""},         {u"1-4", 1, "24"},
               {u"", 2, "135"},         {u"4-99999999999", 7, "45"},
               {u"1 3", 0, "012345"},   {u"1,a", 0, "012345"},
               {u"-1", 0, "012345"},    {u"0--2", 0, "012345"},
               {u"1-2-3", 0, "012345"}, {u"1-", 0, "012345"}};
  for (const auto& [text, parity, expected] : cases) {
    PageSelector selector{.parity = parity};
    ParsePageRanges(selector, text);
    std::string pages;
    for (int page = 0; page < 6; ++page) {
      if (IsPageSelected(selector, page)) pages += std::to_string(page);
    }
    EXPECT_EQ(pages, expected) << WideToUtf8(text);
  }
}

// A limit of 0 breaks at line ends alone, and CR LF counts as one. A word too long for the limit
// is cut, and a glyph wider than the limit still gets a line to itself, so aWb at 5 ends at 1, 2
// and 3.
TEST(LineBreaking, BreaksBetweenWordsWhereItCan) {
  // "W" is ten points wide, and every other character one.
  const struct {
    std::u16string_view text;
    double limit;
    std::vector<size_t> ends;
  } cases[] = {{u"Do Not Copy", 0, {11}},      {u"A\r\nB", 0, {2, 4}},
               {u"Do Not Copy", 7.5, {7, 11}}, {u"Do Not Copy", 6, {6, 11}},
               {u"abcdefg", 3, {3, 6, 7}},     {u"aWb", 5, {1, 2, 3}},
               {u"ab(cd)", 5, {2, 6}},         {u"ab-cde", 5, {3, 6}}};
  for (const auto& [text, limit, ends] : cases) {
    std::vector<GlyphRecord> glyphs;
    // Widths are in thousandths of the font size: 1000 at size 10 is ten points, and 100 is one.
    for (const char16_t c : text)
      glyphs.push_back({c, c, c == u'W' ? uint16_t{1000} : uint16_t{100}});
    EXPECT_EQ(BreakLines(glyphs, 10, limit).ends, ends) << WideToUtf8(text) << " in " << limit;
  }
}

}  // namespace
}  // namespace ravelo::test
