/*
 * Checks the text helpers at their edges: bytes that are not valid UTF-8, cuts inside a character,
 * control characters, numbers that overflow and arguments that look like formats. Each test stands
 * alone and needs no files.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace ravelo {
namespace {

TEST(Text, EveryFileNameSurvivesTheRoundTrip) {
  EXPECT_EQ(Utf8ToWide("aé€😀"), u"aé€😀");
  for (const std::string name :
       {"aé€😀", "latin\xE9.pdf", "\xC0\x80", "\xED\xA0\x80", "cut\xF0\x9F"}) {
    EXPECT_EQ(WideToUtf8(Utf8ToWide(name)), name);
    EXPECT_TRUE(KeepsEveryUnit(Utf8ToWide(name)));
  }
  // Only the units that stand for bytes may stand alone.
  for (const std::u16string text : {u"out_\xD801.pdf", u"out_\xDFFF", u"\xDC7F", u"\xDBFF"}) {
    EXPECT_FALSE(KeepsEveryUnit(text));
  }
}

TEST(Text, NoCutSplitsACharacter) {
  // The euro sign takes three bytes, so "a€" is four long and a cut at three would split it.
  EXPECT_EQ(CutText("a€", 3), "a");
  // Room for two units and the terminator: "a😀" needs four units, so only "a" fits, while "😀"
  // alone fills the field exactly.
  char16_t field[3];
  EXPECT_FALSE(CopyToField(field, u"a😀"));
  EXPECT_EQ(FieldText(field), u"a");
  EXPECT_TRUE(CopyToField(field, u"😀"));
}

// Controls of either range, as characters or as lone bytes; other text stays byte for byte.
TEST(Text, NoControlIsPrintable) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\x1B]0;X\x07\x1B[31m.pdf", "a?]0;X??[31m.pdf"},
      {"tab\tline\nend\x7F", "tab?line?end?"},
      {"csi\xC2\x9B[2J bare\x9B[2J", "csi?[2J bare?[2J"},
      {"aé€😀 latin\xE9 \xC2\xA0 cut\xF0\x9F\x98", "aé€😀 latin\xE9 \xC2\xA0 cut\xF0??"},
  };
  for (const auto& [text, printable] : cases) EXPECT_EQ(Printable(text), printable);
}

TEST(Text, NumbersAreReadFromTheStartAndSaturate) {
  EXPECT_EQ(ParseInt(u" -12px"), -12);
  EXPECT_EQ(ParseInt(u"x1"), 0);
  EXPECT_EQ(ParseInt(u"99999999999999999999999"), INT_MAX);
  EXPECT_EQ(ParseDouble(u"0.53in"), 0.53);
}

TEST(Text, ArgumentsAreNeverTakenAsAFormat) {
  // Arguments fill the placeholders in order and are not scanned again; with both used up, the
  // last %s stays as it is.
  EXPECT_EQ(FormatText(u"%s: %d%% %n%s", {u"%s", u"5"}), u"%s: 5% %n");
}

}  // namespace
}  // namespace ravelo
