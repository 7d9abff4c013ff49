#include <unistd.h>

#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class Command : public Sandbox {
 protected:
  Command() {
    Write("a.pdf", SamplePdf({"here"}));
    Write("other/a.pdf", SamplePdf({"there"}));
  }
};

TEST_F(Command, TheFirstUsePutsTheDefaultsInPlace) {
  const Outcome outcome = Ravelo({"sets"});
  EXPECT_THAT(outcome.out, StartsWith("Standard\n"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs::status(WideToUtf8(UserDataFolder()) + "SecurityControls.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  WriteSet("");
  EXPECT_EQ(Ravelo({"--sets", "sets.ini", "sets"}).out, "Test\n");
  EXPECT_EQ(Ravelo({"sets", "--sets", "missing.ini"}).status, 1);
}

TEST_F(Command, ATakenNameIsNumbered) {
  const Outcome outcome = Ravelo({"convert", "a.pdf", "other/a.pdf", "-o", "new/folder"});
  EXPECT_EQ(outcome.out, "new/folder/a.pdf\nnew/folder/a_1.pdf\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "-o", "new/folder/"}).out, "new/folder/a_2.pdf\n");
  EXPECT_EQ(PdfText("new/folder/a_1.pdf"), "there");
}

TEST_F(Command, OverwritingSparesOtherSourcesAndEarlierResults) {
  Write("out/a.pdf", "old");
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "other/a.pdf", "-o", "out", "--overwrite"}).out,
            "out/a.pdf\nout/a_1.pdf\n");
  EXPECT_EQ(PdfText("out/a.pdf"), "here");

  EXPECT_EQ(Ravelo({"convert", "other/a.pdf", "a.pdf", "-o", ".", "--overwrite"}).out,
            "./a_1.pdf\n./a.pdf\n");
  EXPECT_EQ(PdfText("a.pdf"), "here");
}

// Replacing a file takes no notice of its being read-only, so the job must.
TEST_F(Command, AReadOnlyEarlierResultStaysWhateverTheKindOfSource) {
  constexpr uid_t kNobody = 65534;
  constexpr fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const char* kEarlier[] = {"out/a.pdf", "out/b.pdf"};
  Write("b.txt", "words");
  for (const char* earlier : kEarlier) Write(earlier, "old");
  std::vector<std::string> command = {kRaveloCommand, "convert", "a.pdf",      "b.txt",
                                      "-o",           "out",     "--overwrite"};
  // Nothing is read-only for root, so the command runs as nobody, whose the earlier files are.
  if (geteuid() == 0) {
    const fs::path sandbox = fs::current_path().parent_path();
    fs::permissions(sandbox, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
      if (!entry.is_symlink()) fs::permissions(entry, fs::perms::all);
    }
    for (const char* earlier : kEarlier) ASSERT_EQ(chown(earlier, kNobody, kNobody), 0);
    command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(kNobody),
                                     "--regid=" + std::to_string(kNobody), "--clear-groups"});
  }
  for (const char* earlier : kEarlier) fs::permissions(earlier, kReadOnly);
  const Outcome outcome = RunProgram(command);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err,
              AllOf(HasSubstr("Could not finish out/a.pdf: the destination cannot be written"),
                    HasSubstr("Could not convert b.txt: the destination cannot be written")));
  EXPECT_EQ(outcome.out, "");
  for (const char* earlier : kEarlier) {
    EXPECT_EQ(Read(earlier), "old");
    EXPECT_EQ(fs::status(earlier).permissions(), kReadOnly);
  }
}

TEST_F(Command, EachBadSourceIsNamedWithItsReasonAndTheOthersGoOn) {
  const std::string long_name = std::string(251, 'n') + ".pdf";
  Write("text.pdf", "text");
  Write("a.unknown", "text");
  Write(long_name, Read("a.pdf"));
  fs::create_directory("folder.pdf");
  const Outcome outcome = Ravelo({"convert", "missing.pdf", "a.unknown", "folder.pdf", "text.pdf",
                                  long_name, "a.pdf", "-o", "results", "--quiet"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "results/a.pdf\n");
  EXPECT_THAT(outcome.err,
              AllOf(HasSubstr("missing.pdf: no such file"), HasSubstr("a.unknown: this kind"),
                    HasSubstr("folder.pdf: not a regular file"),
                    HasSubstr("text.pdf: the file is not a PDF"), HasSubstr("at most 259")));
  EXPECT_THAT(List("results"), ElementsAre("a.pdf"));
  EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

TEST_F(Command, AnyFileNameWorks) {
  for (const std::string name :
       {"-dash.pdf", "a b'\"$(x)%s#.pdf", "größe 😀.PDF", "latin\xE9.pdf"}) {
    fs::copy_file("a.pdf", name);
    const Outcome outcome = Ravelo({"convert", "-o", "out", "--", name});
    EXPECT_EQ(outcome.out, "out/" + name.substr(0, name.size() - 3) + "pdf\n") << outcome;
  }
}

TEST_F(Command, WrongUsageIsStatusTwo) {
  const std::vector<std::string> cases[] = {
      {},
      {"convert"},
      {"convert", "a.pdf", "-o", "out", "--set", "No such set"},
      {"convert", "a.pdf", "-o", "out", "--verbose", "--quiet"},
      {"combine", "a.pdf", "-o", "out.pdf"},
      {"combine", "a.pdf", "a.pdf"},
      {"layer", "a.pdf", "a.pdf", "-o", "out.pdf", "--position", "19"},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = Ravelo(arguments);
    EXPECT_EQ(outcome.status, 2) << outcome;
    EXPECT_THAT(outcome.err, StartsWith("ravelo: "));
  }
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "--\x1b[2J"}).err,
            "ravelo: The following argument was not expected: --?[2J\n"
            "Run with --help for more information.\n");
  EXPECT_THAT(List("."), ElementsAre("a.pdf", "other"));
  EXPECT_EQ(Ravelo({"--help"}).status, 0);
}

}  // namespace
}  // namespace ravelo::test
