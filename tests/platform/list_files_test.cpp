/*
 * Checks how a comma-separated list is split and when a numbered item counts as present.
 */
#include "platform/list_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;

TEST(ListFiles, SplittingDropsEmptyAndRepeatedPieces) {
  // Blanks are kept, so " a" is not a repeat of "a".
  EXPECT_THAT(SplitUniqueList(u"a,,b, a,a"), ElementsAre(u"a", u"b", u" a"));
}

TEST(ListFiles, OnlyAnEmptyListRulesOutItemsBeyondItsCount) {
  EXPECT_FALSE(HasItem(IniFile::Parse("[General]\nCount=0\n[Control 1]\nTitle=a"), 1));
  // Item 5 is found despite a count of 2, while a count of 0 hides even item 1.
  EXPECT_TRUE(HasItem(IniFile::Parse("[General]\nCount=2\n[Control 5]\nTitle=a"), 5));
  EXPECT_FALSE(HasItem(IniFile::Parse("[General]\nCount=2\n[Control 1]\nTitle="), 1));
}

}  // namespace
}  // namespace ravelo::test
