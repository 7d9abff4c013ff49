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
  }
}

TEST(Text, NoCutSplitsACharacter) {
  EXPECT_EQ(CutText("a€", 3), "a");
  char16_t field[3];
  EXPECT_FALSE(CopyToField(field, u"a😀"));
  EXPECT_EQ(FieldText(field), u"a");
  EXPECT_TRUE(CopyToField(field, u"😀"));
}

TEST(Text, NumbersAreReadFromTheStartAndSaturate) {
  EXPECT_EQ(ParseInt(u" -12px"), -12);
  EXPECT_EQ(ParseInt(u"x1"), 0);
  EXPECT_EQ(ParseInt(u"99999999999999999999999"), INT_MAX);
  EXPECT_EQ(ParseDouble(u"0.53in"), 0.53);
}

TEST(Text, ArgumentsAreNeverTakenAsAFormat) {
  EXPECT_EQ(FormatText(u"%s: %d%% %n%s", {u"%s", u"5"}), u"%s: 5% %n");
}

}  // namespace
}  // namespace ravelo
