/*
 * Checks what becomes of a file's name, links and rights when its content is replaced, and that
 * pipes are turned away. The tests list the sandbox's current folder afterwards, which also shows
 * temporary files left behind.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include "platform/file_replacement.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Files = Sandbox;

TEST_F(Files, AReplacementIsInvisibleUntilItIsCommitted) {
  Write("a", "old");
  {
    // Goes out of scope without a commit, which has to discard the half-written content.
    FileReplacement abandoned(Wide("a"));
    ASSERT_TRUE(WriteAll(abandoned.descriptor(), "half"));
    EXPECT_EQ(Read("a"), "old");
  }
  EXPECT_EQ(Read("a"), "old");
  EXPECT_THAT(List("."), ElementsAre("a"));
}

TEST_F(Files, AReplacementKeepsLinksAndRights) {
  constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  ASSERT_TRUE(WriteFile(Wide("a"), "old", FileAccess::kOwnerOnly));
  fs::create_symlink("a", "link");
  // No access is asked for here, so the owner-only rights found below come from the file that is
  // replaced.
  ASSERT_TRUE(WriteFile(Wide("link"), "new"));
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_TRUE(IsSameFile(Wide("link"), u"./a"));
  EXPECT_EQ(Read("a"), "new");
  EXPECT_EQ(fs::status("a").permissions(), kPrivate);
  EXPECT_EQ(fs::status(WideToUtf8(TempFolder())).permissions(), fs::perms::owner_all);
}

TEST_F(Files, APipeIsNeitherReadNorReplaced) {
  // Nobody holds the other end, so a plain blocking open of this pipe would hang the test.
  ASSERT_EQ(mkfifo("pipe", S_IRWXU), 0);
  EXPECT_FALSE(CopyFile(Wide("pipe"), Wide("copy")));
  EXPECT_FALSE(WriteFile(Wide("pipe"), "text"));
  EXPECT_EQ(GetLastError(), kAccessDenied);
  EXPECT_THAT(List("."), ElementsAre("pipe"));
}

}  // namespace
}  // namespace ravelo::test
