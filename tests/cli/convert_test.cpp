/*
 * Checks the command line program from outside, by its exit status, its two output streams and the
 * files it leaves. Result paths are expected on the standard output, one a line, and complaints on
 * the error stream. Status 1 means that a source, a result or a settings file failed, 2 wrong
 * usage, and 128 plus the signal's number an interruption. Most tests let Ravelo run the command
 * to its end; those that must act in the middle start a Program, watch its error stream for a
 * progress word and then send a signal.
 */
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/folders.h"
#include "platform/text.h"
#include "platform/waiting.h"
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
  // The two sources share a name but not their text, so a test can provoke a clash of names and
  // then tell from the text which source a result came from.
  Command() {
    Write("a.pdf", SamplePdf({"here"}));
    Write("other/a.pdf", SamplePdf({"there"}));
  }
};

TEST_F(Command, TheFirstUsePutsTheDefaultsInPlace) {
  const Outcome outcome = Ravelo({"sets"});
  EXPECT_THAT(outcome.out, StartsWith("Standard\n"));
  EXPECT_EQ(outcome.status, 0);
  // The permissions must be exactly 0600, so that nobody but the owner can read or change the
  // file.
  EXPECT_EQ(fs::status(WideToUtf8(UserDataFolder()) + "SecurityControls.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  WriteSet("");
  // The option is accepted on either side of the subcommand: here before it, and below after it,
  // where the missing file gives status 1.
  EXPECT_EQ(Ravelo({"--sets", "sets.ini", "sets"}).out, "Test\n");
  EXPECT_EQ(Ravelo({"sets", "--sets", "missing.ini"}).status, 1);
}

TEST_F(Command, ASetFileTooLargeToReadIsSaidToBe) {
  // The x's alone are 16 << 20 = 16777216 bytes, which is 16 MB, and the semicolon takes the file
  // over the limit. It also makes the long line an ini comment, so size is the only thing to
  // complain about.
  WriteSet(";" + std::string(16 << 20, 'x'));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"sets"}, {"convert", "a.pdf", "-o", "out"}}) {
    std::vector<std::string> arguments = {"--sets", "sets.ini"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const Outcome outcome = Ravelo(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, HasSubstr("sets.ini: the setting sets cannot be read: the file is "
                                       "larger than 16 MB"));
  }
}

TEST_F(Command, ATakenNameIsNumbered) {
  // Neither the folder nor its parent exists yet, so this also checks that both are made. The
  // second source finds a.pdf taken by the first and becomes a_1.pdf; the next run finds both and
  // writes a_2.pdf.
  const Outcome outcome = Ravelo({"convert", "a.pdf", "other/a.pdf", "-o", "new/folder"});
  EXPECT_EQ(outcome.out, "new/folder/a.pdf\nnew/folder/a_1.pdf\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "-o", "new/folder/"}).out, "new/folder/a_2.pdf\n");
  EXPECT_EQ(PdfText("new/folder/a_1.pdf"), "there");
}

TEST_F(Command, OverwritingSparesOtherSourcesAndEarlierResults) {
  Write("out/a.pdf", "old");
  // Only the file from before this run is replaced. The second source must not replace the result
  // that the first has just written, so it is numbered in spite of the option.
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "other/a.pdf", "-o", "out", "--overwrite"}).out,
            "out/a.pdf\nout/a_1.pdf\n");
  EXPECT_EQ(PdfText("out/a.pdf"), "here");

  // Here the first result would land on ./a.pdf, which is still to be read as the second source,
  // so it is numbered. The second source may then replace itself.
  EXPECT_EQ(Ravelo({"convert", "other/a.pdf", "a.pdf", "-o", ".", "--overwrite"}).out,
            "./a_1.pdf\n./a.pdf\n");
  EXPECT_EQ(PdfText("a.pdf"), "here");
}

// What a result replaces follows one rule in every mode.
TEST_F(Command, AResultOnALinkReplacesTheFileThatItLeadsTo) {
  Write("b.pdf", SamplePdf({"b"}));
  Write("kept/target.pdf", "old");
  fs::create_directory("out");
  fs::create_symlink("../kept/target.pdf", "out/a.pdf");
  // Without the overwrite option, a link counts as a taken name and its target is left alone.
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "-o", "out"}).out, "out/a_1.pdf\n");
  EXPECT_EQ(Read("kept/target.pdf"), "old");
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "-o", "out", "--overwrite"}).out, "out/a.pdf\n");
  EXPECT_TRUE(fs::is_symlink("out/a.pdf"));
  EXPECT_EQ(PdfText("kept/target.pdf"), "here");

  // One link leads to a file and the other nowhere. The first stays a link and its target gets the
  // new content; the second is itself replaced by a regular file, and gone.pdf is not created.
  fs::create_symlink("kept/target.pdf", "all.pdf");
  fs::create_symlink("gone.pdf", "nowhere.pdf");
  for (const char* output : {"all.pdf", "nowhere.pdf"}) {
    EXPECT_EQ(Ravelo({"combine", "a.pdf", "b.pdf", "-o", output}).status, 0);
  }
  EXPECT_TRUE(fs::is_symlink("all.pdf"));
  // The second page is read because it comes from b.pdf, which shows that the sources were joined
  // in order.
  EXPECT_EQ(PdfText("kept/target.pdf", 2), "b");
  EXPECT_FALSE(fs::is_symlink("nowhere.pdf"));
  EXPECT_EQ(PdfText("nowhere.pdf", 2), "b");
  EXPECT_FALSE(fs::exists("gone.pdf"));
}

// Another user tries to put a link at a result's name while the result is on its way, in a folder
// that everybody may write to. The command holds the name from the moment it chose it.
TEST_F(Command, ANameOnItsWayIsHeldAgainstOtherUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  constexpr char kNobody[] = "65534";
  constexpr int kPages = 1000;  // Slow enough to stamp that the result is not there yet.
  Write("big.pdf", SamplePdf(std::vector<std::string>(kPages, "page")));
  Write("precious", "mine");
  // The other user has to be able to pass through this folder. Otherwise the planting would fail
  // for want of access, and the test would pass without proving anything.
  fs::permissions(fs::current_path().parent_path(), fs::perms::others_exec, fs::perm_options::add);
  fs::create_directory("drop");
  // With the sticky bit, everybody may add names, but only the owner of an entry, the owner of the
  // folder or root may remove or replace one. So a name that the command already holds cannot be
  // taken from it.
  fs::permissions("drop", fs::perms::all | fs::perms::sticky_bit);
  const std::vector<std::string> commands[] = {
      {"convert", "big.pdf", "-o", "drop"},
      {"combine", "big.pdf", "a.pdf", "-o", "drop/big.pdf"},
  };
  for (const auto& arguments : commands) {
    std::vector<std::string> command = {kRaveloCommand, "--set", "Bates numbers", "--verbose"};
    // The arguments go in right after the program's name, so the subcommand comes first and the
    // shared options follow it.
    command.insert(command.begin() + 1, arguments.begin(), arguments.end());
    const Program ravelo(command);
    const Deadline patience(std::chrono::seconds(60));
    // After a minute the loop gives up and the test goes on, so a missing progress word cannot
    // hang it.
    while (ravelo.ErrorsSoFar().find("Finishing") == std::string::npos && !patience.HasPassed()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping the process keeps it between choosing the name and finishing the result for as long
    // as the other user needs to try.
    ravelo.Signal(SIGSTOP);
    // The -f makes ln remove an existing name first, so its failure shows that the name was held
    // and not merely taken.
    const Outcome planted =
        RunProgram({"setpriv", "--reuid", kNobody, "--regid", kNobody, "--clear-groups", "ln",
                    "-sf", fs::absolute("precious").string(), "drop/big.pdf"});
    ravelo.Signal(SIGCONT);
    const Outcome outcome = ravelo.Wait();
    EXPECT_EQ(outcome.status, 0) << outcome;
    EXPECT_NE(planted.status, 0) << planted;
    EXPECT_TRUE(Read("precious") == "mine");
    EXPECT_TRUE(IsSoundPdf("drop/big.pdf"));
    // Frees the name for the second command. If the first result stayed, ln would fail against
    // that file, whether or not the second command held the name.
    fs::remove("drop/big.pdf");
  }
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
  // Nothing is read-only for root, so the command runs as nobody, whose the sandbox then is.
  if (geteuid() == 0) {
    // The parent of the working folder is handed over as well, with everything below it. lchown
    // changes a link itself and not the file it leads to.
    const fs::path sandbox = fs::current_path().parent_path();
    ASSERT_EQ(lchown(sandbox.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(kNobody),
                                     "--regid=" + std::to_string(kNobody), "--clear-groups"});
  }
  // Made read-only only after the contents are written, since an ordinary user could not write
  // them afterwards.
  for (const char* earlier : kEarlier) fs::permissions(earlier, kReadOnly);
  const Outcome outcome = RunProgram(command);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, AllOf(HasSubstr("ravelo: a.pdf: the destination cannot be written\n"),
                                 HasSubstr("ravelo: b.txt: the destination cannot be written\n")));
  EXPECT_EQ(outcome.out, "");
  // Both the content and the permissions must be as before: a replaced file could have the old
  // mode, and a refused one could have lost it.
  for (const char* earlier : kEarlier) {
    EXPECT_EQ(Read(earlier), "old");
    EXPECT_EQ(fs::status(earlier).permissions(), kReadOnly);
  }
}

TEST_F(Command, EachBadSourceIsNamedWithItsReasonAndTheOthersGoOn) {
  // The name has 251 + 4 = 255 bytes, the usual limit for one name on Linux, so the source itself
  // can be made. With "results/" in front, the result's path has at least 8 + 255 = 263
  // characters, over the 259 allowed.
  const std::string long_name = std::string(251, 'n') + ".pdf";
  Write("text.pdf", "text");
  Write("a.unknown", "text");
  Write(long_name, Read("a.pdf"));
  fs::create_directory("folder.pdf");
  const Outcome outcome = Ravelo({"convert", "missing.pdf", "a.unknown", "folder.pdf", ".",
                                  "text.pdf", long_name, "a.pdf", "-o", "results", "--quiet"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "results/a.pdf\n");
  // The whole error stream is compared, so the complaints must come in the order of the sources,
  // and the good source must add nothing.
  EXPECT_EQ(outcome.err,
            "ravelo: missing.pdf: no such file or directory\n"
            "ravelo: a.unknown: this kind of file is not supported\n"
            "ravelo: folder.pdf: is a folder\n"
            "ravelo: .: is a folder\n"
            "ravelo: text.pdf: the file is not a PDF\n"
            "ravelo: results/" +
                long_name.substr(0, long_name.size() - 4) +
                ".pdf: a result's path may have at most 259 characters\n");
  EXPECT_THAT(List("results"), ElementsAre("a.pdf"));
  EXPECT_THAT(TemporaryFiles(), IsEmpty());

  // Each joined source is named in the same way.
  Write("b.pdf", SamplePdf({"b"}));
  const Outcome joined =
      Ravelo({"combine", "a.pdf", "folder.pdf", "text.pdf", "missing.pdf", "b.pdf", "-o", "j.pdf"});
  EXPECT_EQ(joined.status, 1);
  EXPECT_THAT(joined.err, AllOf(HasSubstr("ravelo: folder.pdf: is a folder\n"),
                                HasSubstr("ravelo: text.pdf: the file is not a PDF\n"),
                                HasSubstr("ravelo: missing.pdf: no such file or directory\n")));
  // A folder in the place of the joined result is refused with the same words as a folder among
  // the sources.
  EXPECT_EQ(Ravelo({"combine", "a.pdf", "b.pdf", "-o", "folder.pdf"}).err,
            "ravelo: folder.pdf: is a folder\n");
}

TEST_F(Command, AFolderThatTheJobMadeAndLeftEmptyGoesAgain) {
  // Both levels, new and new/deeper, are made for this job and must both go when no source gives a
  // result. In the next run only kept/new may go, because kept was there before.
  EXPECT_EQ(Ravelo({"convert", "missing.pdf", "text.unknown", "-o", "new/deeper/"}).status, 1);
  fs::create_directory("kept");
  EXPECT_EQ(Ravelo({"convert", "missing.pdf", "-o", "kept/new"}).status, 1);
  EXPECT_THAT(List("."), ElementsAre("a.pdf", "kept", "other"));
  EXPECT_THAT(List("kept"), IsEmpty());

  // One result is enough to keep the folder, even though the other source failed and the status is
  // 1.
  EXPECT_EQ(Ravelo({"convert", "a.pdf", "missing.pdf", "-o", "new/deeper"}).status, 1);
  EXPECT_THAT(List("new/deeper"), ElementsAre("a.pdf"));
}

// Ctrl-C, or a request to end, lets the source in hand finish and then ends the job, whose drafts
// of an encrypted source are not encrypted.
TEST_F(Command, AnInterruptionSaysHowManyResultsWereWrittenAndLeavesNoDraft) {
  Write("open.pdf", SamplePdf({"here"}));
  // The source opens with "secret", which the password file supplies, while the set encrypts
  // results with "other". So a result that opens with "other" was encrypted by the job and is not
  // a copy of the source.
  RunProgram({"qpdf", "--encrypt", "secret", "secret", "256", "--", "open.pdf", "locked.pdf"});
  Write("passwords", "secret\n");
  WriteList("security.ini", "EncryptionLevel=2560\nOpenPassword=other");
  WriteSet("SECURITYINI=security.ini\nSECURITYSECTION=1");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all("out");
    std::vector<std::string> arguments = {kRaveloCommand, "convert",  "--verbose",
                                          "--sets",       "sets.ini", "--password-file",
                                          "passwords",    "-o",       "out"};
    // Naming the same source 200 times makes the job long enough for the signal to arrive while
    // sources are still waiting.
    for (int i = 0; i < 200; ++i) arguments.push_back("locked.pdf");
    const Program command(arguments);
    // Waits for one source to finish, so that there is at least one result to count when the
    // signal is sent.
    while (command.ErrorsSoFar().find("Finished") == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    command.Signal(signal);
    const Outcome outcome = command.Wait();
    // This is how a shell reports a process ended by a signal: SIGINT, number 2, gives 130, and
    // SIGTERM, number 15, gives 143.
    EXPECT_EQ(outcome.status, 128 + signal);
    const auto results = std::ranges::count(outcome.out, '\n');
    EXPECT_GT(results, 0);
    EXPECT_LT(results, 200);
    // The lines printed, the files in the folder and the number in the message must agree, so no
    // result is left unreported and none is reported that is not there.
    EXPECT_EQ(std::ssize(List("out")), results);
    EXPECT_THAT(outcome.err,
                HasSubstr(results == 1 ? "ravelo: interrupted; 1 result was written\n"
                                       : "ravelo: interrupted; " + std::to_string(results) +
                                             " results were written\n"));
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    EXPECT_TRUE(IsSoundPdf("out/locked.pdf", "other"));
  }
}

// The mail mode puts results in the temporary folder, where the next job removes the drafts that a
// killed one left.
TEST_F(Command, AMailModeResultNamedLikeADraftSurvivesTheNextJob) {
  Write(WideToUtf8(UserDataFolder()) + "Destination.ini", "[General]\nNamingMode=3\n");
  const std::string temp = WideToUtf8(TempFolder());
  fs::copy_file("a.pdf", "KbtBEEF.pdf");
  fs::copy_file("other/a.pdf", "R8F0.pdf");
  // With no output option the results go to the temporary folder, under names that look like those
  // of drafts. An ASSERT is used because the rest of the test reads these files.
  ASSERT_EQ(Ravelo({"convert", "KbtBEEF.pdf", "R8F0.pdf"}).out,
            temp + "KbtBEEF.pdf\n" + temp + "R8F0.pdf\n");
  // This is the next job, whose clearing of old drafts must pass over both results.
  ASSERT_EQ(Ravelo({"convert", "a.pdf", "-o", "out"}).status, 0);
  EXPECT_EQ(PdfText(temp + "KbtBEEF.pdf"), "here");
  EXPECT_EQ(PdfText(temp + "R8F0.pdf"), "there");
}

// In a folder that others may write to, another user's link would choose which file a job reads.
TEST_F(Command, ASourceIsReadThroughNoLinkOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make links of another user";
  constexpr uid_t kNobody = 65534;
  fs::create_directories("private");
  fs::copy_file("a.pdf", "private/secret.pdf");
  fs::create_directory("drop");
  fs::permissions("drop", fs::perms::all);
  fs::create_directory_symlink(fs::absolute("private"), "drop/folder");
  fs::create_symlink(fs::absolute("private/secret.pdf"), "drop/file.pdf");
  fs::create_symlink(fs::absolute("a.pdf"), "drop/mine.pdf");
  // lchown gives away the link and not its target. The third link, mine.pdf, stays the caller's
  // own, for comparison.
  ASSERT_EQ(lchown("drop/folder", kNobody, kNobody), 0);
  ASSERT_EQ(lchown("drop/file.pdf", kNobody, kNobody), 0);
  // One refused path ends in the foreign link and the other passes through one on the way, so
  // checking the last part of a path would not be enough. The joining command also gets a.pdf, so
  // that two good sources remain and a result can still be written.
  const std::vector<std::string> commands[] = {
      {"convert", "drop/file.pdf", "drop/folder/secret.pdf", "drop/mine.pdf", "-o", "out"},
      {"combine", "drop/file.pdf", "drop/folder/secret.pdf", "drop/mine.pdf", "a.pdf", "-o",
       "all.pdf"},
  };
  for (const auto& arguments : commands) {
    fs::remove_all("out");
    const Outcome outcome = Ravelo(arguments);
    EXPECT_EQ(outcome.status, 1) << outcome;
    for (const char* planted : {"drop/file.pdf", "drop/folder/secret.pdf"}) {
      EXPECT_THAT(outcome.err, HasSubstr(std::string("ravelo: ") + planted + ": the way to " +
                                         planted + " passes a link of another user's"));
    }
    EXPECT_FALSE(fs::exists("out/file.pdf") || fs::exists("out/secret.pdf"));
    // The caller's own link is read as it always was.
    EXPECT_TRUE(IsSoundPdf(arguments[0] == "convert" ? "out/mine.pdf" : "all.pdf"));
  }
}

TEST_F(Command, AnyFileNameWorks) {
  for (const std::string name :
       {"-dash.pdf", "a b'\"$(x)%s#.pdf", "größe 😀.PDF", "latin\xE9.pdf"}) {
    fs::copy_file("a.pdf", name);
    // The double dash ends the options; without it, -dash.pdf would be read as one.
    const Outcome outcome = Ravelo({"convert", "-o", "out", "--", name});
    // The last three characters are replaced, so .PDF comes out as .pdf while the rest of the name
    // stays byte for byte, even \xE9, which is not valid UTF-8 here.
    EXPECT_EQ(outcome.out, "out/" + name.substr(0, name.size() - 3) + "pdf\n") << outcome;
  }
  // Such a name reaches the terminal as the error lines do.
  fs::copy_file("a.pdf", "a\x1B]0;X\x07\x1B[31m\xC2\x9B.pdf");
  const Outcome outcome =
      Ravelo({"convert", "-o", "out", "--", "a\x1B]0;X\x07\x1B[31m\xC2\x9B.pdf"});
  // Each control character is printed as one question mark: ESC, BEL, and also the two bytes C2
  // 9B, which together encode the single control character U+009B. Only the printed path changes;
  // the file on the disk keeps its true name.
  EXPECT_EQ(outcome.out, "out/a?]0;X??[31m?.pdf\n") << outcome;
  EXPECT_TRUE(Exists("out/a\x1B]0;X\x07\x1B[31m\xC2\x9B.pdf"));
  Write("sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=Set\x1B[2J\n");
  // A set's title comes from a file as well, so it gets the same treatment.
  EXPECT_EQ(Ravelo({"--sets", "sets.ini", "sets"}).out, "Set?[2J\n");
}

TEST_F(Command, WrongUsageIsStatusTwo) {
  // These cases check only the status and the start of the message. Naming a.pdf twice is not
  // itself wrong: in the last two cases it supplies enough sources for the missing output or the
  // position 19 to be what is refused.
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
  // An unknown word is named; without a subcommand, the subcommands are listed.
  const std::string subcommands =
      "the subcommands are convert, combine, layer, package, sets, formats, settings, "
      "destination\nRun with --help for more information.\n";
  // These messages are compared in full. An option is named by its long form even if the short one
  // was typed, and -o followed by --output counts as the same option given twice.
  const std::pair<std::vector<std::string>, std::string> complaints[] = {
      {{"frob"}, "frob: no such subcommand; " + subcommands},
      {{"--frobnicate", "x"}, "--frobnicate: no such option; " + subcommands},
      {{}, "a subcommand is required; " + subcommands},
      {{"convert", "a.pdf", "--\x1b[2J"},
       "--?[2J: no such option\nRun with --help for more information.\n"},
      {{"sets", "extra"},
       "extra: an argument that was not expected\nRun with --help for more information.\n"},
      {{"convert"}, "convert: a source is needed\nRun with --help for more information.\n"},
      {{"combine", "a.pdf", "-o", "out.pdf"},
       "combine: two or more sources are needed\nRun with --help for more information.\n"},
      {{"convert", "a.pdf", "-o"},
       "--output: a value is needed\nRun with --help for more information.\n"},
      {{"--set", "Standard", "--set", "Draft", "sets"},
       "--set: given more than once\nRun with --help for more information.\n"},
      {{"--sets", "a.ini", "--password-file", "p", "--sets", "b.ini", "sets"},
       "--sets: given more than once\nRun with --help for more information.\n"},
      {{"--password-file", "p", "--password-file", "q", "sets"},
       "--password-file: given more than once\nRun with --help for more information.\n"},
      {{"convert", "a.pdf", "-o", "out", "--output", "other"},
       "--output: given more than once\nRun with --help for more information.\n"},
      {{"package", "a.pdf", "a.pdf", "-o", "a", "-o", "b"},
       "--output: given more than once\nRun with --help for more information.\n"},
      {{"layer", "a.pdf", "a.pdf", "-o", "out.pdf", "--position", "1", "--position", "2"},
       "--position: given more than once\nRun with --help for more information.\n"},
  };
  for (const auto& [arguments, complaint] : complaints) {
    const Outcome outcome = Ravelo(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "ravelo: " + complaint);
  }
  // None of the wrong calls may leave a file or folder behind, not even the output folder that
  // some of them name.
  EXPECT_THAT(List("."), ElementsAre("a.pdf", "other"));
}

TEST_F(Command, HelpSaysWhereEachOptionIsAndWhichAreRequired) {
  const Outcome help = Ravelo({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, AllOf(HasSubstr("--set TITLE"), HasSubstr("`ravelo SUBCOMMAND --help`")));
  for (const char* joining : {"combine", "layer", "package"}) {
    // A joining command cannot do without an output file, and its help has to say so.
    EXPECT_THAT(Ravelo({joining, "--help"}).out, HasSubstr("-o,--output OUT.pdf REQUIRED "));
  }
  const std::string convert = Ravelo({"convert", "--help"}).out;
  // For convert only the placeholder DIR is looked for, since it also runs without the option, as
  // the mail mode test does. The two levels of help must point to each other, because each lists
  // only its own options.
  EXPECT_THAT(convert, AllOf(HasSubstr("-o,--output DIR "), HasSubstr("`ravelo --help`")));
}

}  // namespace
}  // namespace ravelo::test
