/*
 * Checks the naming of results, the reasons for refusals and the summary text without a display,
 * so no window can step in. Most tests run a table of settings: each row's DestinationHandle
 * writes the ini file anew and lives for one call. Files created by one row stay for the next, so
 * the order of rows matters where names collide.
 */
#include <sys/file.h>

#include <set>
#include <thread>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "tests/ui/destination_handle.h"

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DestinationTest = Sandbox;

// A result is not only named but also created, which is why Exists holds for every row. With
// old.pdf and old_1.pdf present, rule 2 arrives at old_2.pdf, while the unknown rule 7 acts like
// rule 1 and returns the existing name.
TEST_F(DestinationTest, NamesAndTakesTheResult) {
  Write("in/old.pdf", "old");
  Write("in/old_1.pdf", "older");
  // Writing a file into it is what creates the folder "out".
  Write("out/.keep", "");
  const std::string temp = WideToUtf8(TempFolder());
  // The rows for the temporary folder build on each other: mode 3 gives a.pdf twice, taking over
  // the file of the row before, whereas mode 4 then moves on to a_1.pdf. A source without a file
  // name, "in/", falls back to "convert".
  const struct {
    const char *settings, *source;
    std::string path;
  } cases[] = {
      {"NamingMode=1", "in/a.b.docx", "in/a.b.pdf"},
      {"NamingMode=1", "in/README", "in/README.pdf"},
      {"NamingMode=1\nFileExistRule=2", "in/old.txt", "in/old_2.pdf"},
      {"NamingMode=1\nFileExistRule=1", "in/old.txt", "in/old.pdf"},
      {"NamingMode=1\nFileExistRule=7", "in/old.txt", "in/old.pdf"},
      {"NamingMode=2\nSaveFolder=out//", "in/a.txt", "out/a.pdf"},
      {"NamingMode=3", "in/a.txt", temp + "a.pdf"},
      {"NamingMode=3", "in/a.txt", temp + "a.pdf"},
      {"NamingMode=4", "in/a.txt", temp + "a_1.pdf"},
      {"NamingMode=5", "in/", temp + "convert.pdf"},
  };
  for (const auto& [settings, source, path] : cases) {
    EXPECT_EQ(DestinationHandle(settings).PathFor(source), path) << settings;
    EXPECT_TRUE(Exists(path)) << path;
  }
  // Choosing to overwrite returns the old name but leaves the content alone until a result is
  // written.
  EXPECT_EQ(Read("in/old.pdf"), "old");
}

TEST_F(DestinationTest, MailNeverDeletesTheSourceToMakeRoom) {
  const std::string temp = WideToUtf8(TempFolder());
  Write(temp + "a.pdf", "source");
  // The wanted name is the source itself here, so mode 3 must add a number although it otherwise
  // replaces a file in this folder.
  EXPECT_EQ(DestinationHandle("NamingMode=3").PathFor(temp + "a.pdf"), temp + "a_1.pdf");
  EXPECT_EQ(Read(temp + "a.pdf"), "source");
}

TEST_F(DestinationTest, WithoutADisplayAProblemGivesNoPathAndItsReason) {
  Write("in/locked.pdf", "in use");
  const Descriptor locked = OpenForReading(u"in/locked.pdf");
  // The lock belongs to the open descriptor, so "locked" has to live until the last row has run.
  ASSERT_EQ(flock(locked.get(), LOCK_SH), 0);
  // With ".pdf" the result's name would have 251 + 4 = 255 characters, which is refused as too
  // long.
  const std::string long_title = "in/" + std::string(251, 'n');
  // Modes 0 and 9 give no path and reason 0: without a display nobody can be asked, and that
  // counts as no error.
  const struct {
    const char* settings;
    std::string source;
    uint32_t reason;
    std::string words;
  } cases[] = {
      {"NamingMode=0", "in/a.txt", 0, ""},
      {"NamingMode=9", "in/a.txt", 0, ""},
      {"NamingMode=1", "in/locked.txt", kFileExists, "in/locked.pdf exists already"},
      {"NamingMode=1\nFileExistRule=1", "in/locked.txt", kSharingViolation,
       "in/locked.pdf: the file is in use or cannot be written"},
      {"NamingMode=1", long_title + ".txt", kBufferOverflow,
       long_title + ".pdf: the file name is too long"},
      {"NamingMode=2\nSaveFolder=gone", "in/a.txt", kPathNotFound,
       "gone: the folder was not found"},
      {"NamingMode=2", "in/a.txt", kPathNotFound, "the folder was not found"},
  };
  for (const auto& [settings, source, reason, words] : cases) {
    // The reason is all that the caller is told: no message box puts it on stderr as well.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DestinationHandle(settings).PathFor(source), "") << settings;
    // The temporary handle is released at the end of the statement above, so the reason must
    // outlive the release.
    EXPECT_EQ(GetLastError(), reason) << settings;
    EXPECT_EQ(LastError().detail, words) << settings;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << settings;
  }

  const DestinationHandle beside("NamingMode=1");
  char16_t small[8] = u"x";
  // A size of 0 leaves no room even for a terminator, so the buffer keeps its "x".
  EXPECT_EQ(TextOrEmpty(GetDestPath(beside, u"in/a.txt", small, 0, nullptr)), u"x");
  // "in/a.pdf" has 8 characters and needs 9 places with its terminator. The buffer of 8 gets an
  // empty text, and no file may be left behind.
  EXPECT_EQ(TextOrEmpty(GetDestPath(beside, u"in/a.txt", small, 8, nullptr)), u"");
  EXPECT_THAT(List("in"), ElementsAre("locked.pdf"));
}

TEST_F(DestinationTest, ThreadsNeverGetTheSameName) {
  // Writes the settings once; the handles in the threads get no keys and only read them.
  const DestinationHandle settings("NamingMode=1\nFileExistRule=2");
  std::vector<std::string> paths(64);
  {
    // Leaving this block joins the threads, so every path is filled in before the names are
    // compared.
    std::vector<std::jthread> runs;
    for (std::string& path : paths) {
      runs.emplace_back([&path] { path = DestinationHandle().PathFor("a.txt"); });
    }
  }
  EXPECT_EQ(std::set(paths.begin(), paths.end()).size(), paths.size());
}

TEST_F(DestinationTest, SummarizesTheSettings) {
  // An option counts as on with 1 only: bViewResultPDF=-1 adds nothing to the summary. The unknown
  // rule 7 is described as overwriting, in line with how names are chosen.
  const std::pair<const char*, const char*> cases[] = {
      {"NamingMode=2\nSaveFolder=/out/\nFileExistRule=2\nbMailDelivery=1\nbViewResultPDF=1\n"
       "bDeleteSourceFiles=1",
       "Save in \"/out/\"; mail the result; if the file exists, add a number; open the result; "
       "delete the sources"},
      {"NamingMode=1\nFileExistRule=7\nbViewResultPDF=-1",
       "Save beside the source; if the file exists, overwrite it"},
      {"NamingMode=4\nFileExistRule=1", "In document management; if the file exists, overwrite it"},
  };
  for (const auto& [settings, summary] : cases) {
    char16_t buffer[200];
    EXPECT_EQ(WideToUtf8(GetNamingString(DestinationHandle(settings), buffer, 200)), summary);
  }
}

TEST_F(DestinationTest, ReleasesOnlyLiveHandles) {
  // A missing settings file still gives a handle, and nothing here may create the file.
  DestDlg* dialog = InitDestDlg(u"missing.ini", nullptr);
  EXPECT_FALSE(EditNamingMode(dialog));
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_TRUE(UnInitDestDlg(dialog));
  // The pointer is stale by now and must be turned down, so a release cannot simply delete
  // whatever it is given.
  EXPECT_FALSE(UnInitDestDlg(dialog));
  EXPECT_FALSE(UnInitDestDlg(nullptr));
  EXPECT_THAT(List("."), IsEmpty());
}

}  // namespace
}  // namespace ravelo::test
