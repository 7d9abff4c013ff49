// The command's share of the settings: without a display, and on a real X server.

#include <fmt/core.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "platform/descriptor.h"
#include "platform/folders.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/waiting.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"
#include "tests/ui/on_screen.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string UserFile(const std::string& name) { return WideToUtf8(UserDataFolder()) + name; }

class SettingsCommandTest : public Sandbox {
 protected:
  SettingsCommandTest() {
    Write("in/a.pdf", SamplePdf({"one"}));
    Write("other/a.pdf", SamplePdf({"two"}));
  }
};

TEST_F(SettingsCommandTest, ResultsGoBesideTheirSourcesAndAFailureLeavesNothing) {
  Write("in/broken.pdf", "not a PDF");
  const Outcome outcome = Ravelo({"convert", "in/a.pdf", "in/broken.pdf", "in/a.pdf"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "in/a_1.pdf\nin/a_2.pdf\n");
  EXPECT_THAT(List("in"), ElementsAre("a.pdf", "a_1.pdf", "a_2.pdf", "broken.pdf"));
  EXPECT_EQ(PdfText("in/a_2.pdf"), "one");
}

TEST_F(SettingsCommandTest, OverwritingSparesOtherSourcesAndEarlierResults) {
  Write("third/a.pdf", SamplePdf({"three"}));
  Write(UserFile("Destination.ini"), "[General]\nNamingMode=2\nSaveFolder=in\nFileExistRule=1\n");
  EXPECT_EQ(Ravelo({"convert", "other/a.pdf", "in/a.pdf"}).out, "in/a_1.pdf\nin/a.pdf\n");
  EXPECT_EQ(PdfText("in/a.pdf"), "one");
  EXPECT_EQ(Ravelo({"convert", "other/a.pdf", "third/a.pdf"}).out, "in/a.pdf\nin/a_2.pdf\n");
  EXPECT_EQ(PdfText("in/a.pdf"), "two");
}

TEST_F(SettingsCommandTest, CommandsSideBySideNeverShareAName) {
  Write(UserFile("Destination.ini"), "[General]\nNamingMode=2\nSaveFolder=in\nFileExistRule=2\n");
  std::map<std::string, Program> commands;
  for (const std::string word : {"ant", "bee", "cat", "dog", "eel", "fox", "gnu", "hen"}) {
    Write(word + "/a.pdf", SamplePdf({word}));
    std::vector<std::string> arguments = {kRaveloCommand, "convert", word + "/a.pdf"};
    if (commands.size() % 3 == 0) arguments.insert(arguments.end(), {"-o", "in"});
    commands.emplace(word, arguments);
  }
  std::map<std::string, std::string> results;
  for (const auto& [word, command] : commands) results[word] = command.Wait().out;
  for (const auto& [word, line] : results)
    EXPECT_EQ(PdfText(line.substr(0, line.find('\n'))), word);
}

// Any user may bind any name of the abstract socket namespace, so a name there claims nothing.
TEST_F(SettingsCommandTest, ASocketOfAnotherUserLeavesNoEmptyFile) {
  Write(UserFile("Destination.ini"), "[General]\nNamingMode=2\nSaveFolder=drop\nFileExistRule=2\n");
  fs::create_directory("drop");
  struct stat folder {};
  ASSERT_EQ(stat("drop/.", &folder), 0);
  sockaddr_un address{AF_UNIX};
  fmt::format_to_n(address.sun_path + 1, sizeof address.sun_path - 1, "ravelo/{:x}/{:x}/{:x}",
                   folder.st_dev, folder.st_ino, std::hash<std::u16string>()(u"a.pdf"));
  const Descriptor squatter(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_EQ(bind(squatter.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const Outcome outcome = Ravelo({"convert", "in/a.pdf"});
  EXPECT_EQ(outcome.out, "drop/a.pdf\n");
  EXPECT_THAT(List("drop"), ElementsAre("a.pdf"));
  EXPECT_EQ(PdfText("drop/a.pdf"), "one");
}

TEST_F(SettingsCommandTest, TheMailModeKeepsEveryResultOfARun) {
  Write(UserFile("Destination.ini"), "[General]\nNamingMode=3\n");
  const std::string folder = WideToUtf8(TempFolder());
  EXPECT_EQ(Ravelo({"convert", "in/a.pdf", "other/a.pdf"}).out,
            folder + "a.pdf\n" + folder + "a_1.pdf\n");
  EXPECT_EQ(PdfText(folder + "a.pdf"), "one");
  EXPECT_EQ(PdfText(folder + "a_1.pdf"), "two");
}

TEST_F(SettingsCommandTest, WithoutALiveDisplayEveryWindowSaysSo) {
  setenv("DISPLAY", ":48213", 1);
  const std::vector<std::string> commands[] = {
      {"settings"},
      {"destination"},
      {"formats", "--popup"},
      {"convert", "in/a.pdf", "--ask"},
  };
  for (const auto& command : commands) {
    const Outcome outcome = Ravelo(command);
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_THAT(outcome.err, HasSubstr("there is no display"));
  }
  EXPECT_THAT(List("in"), ElementsAre("a.pdf"));
}

TEST_F(SettingsCommandTest, WithoutALiveDisplayAPopupCountsAsCancelled) {
  setenv("DISPLAY", ":48213", 1);
  for (const std::string mode : {"combine", "layer", "package"}) {
    std::vector<std::string> command = {mode, "in/a.pdf",    "other/a.pdf",
                                        "-o", mode + ".pdf", "--ask"};
    if (mode == "combine") command.push_back("--bookmark-files");
    const Outcome outcome = Ravelo(command);
    EXPECT_EQ(outcome.status, 0) << outcome;
    EXPECT_EQ(outcome.out, mode + ".pdf\n");
    EXPECT_EQ(outcome.err,
              "ravelo: the popup could not be shown: there is no display; the job goes on with "
              "the command line's options\n");
    EXPECT_TRUE(IsSoundPdf(mode + ".pdf"));
  }
  EXPECT_THAT(PdfSource("combine.pdf"), HasSubstr("/Outlines"));
}

TEST_F(SettingsCommandTest, ListsFormatsAndConvertsWithoutLoadingTheToolkit) {
  const Outcome formats = RunProgram({"env", "LD_DEBUG=files", kRaveloCommand, "formats"});
  const Outcome convert =
      RunProgram({"env", "LD_DEBUG=files", kRaveloCommand, "convert", "in/a.pdf"});
  for (const char* extension : {" .pdf", " .odt", " .png", " .eps"}) {
    EXPECT_THAT(formats.out, HasSubstr(extension));
  }
  EXPECT_THAT(formats.out, Not(HasSubstr(".dwg")));
  for (const std::string& loaded : {formats.err, convert.err}) {
    EXPECT_THAT(loaded, HasSubstr("libravelo.so"));
    EXPECT_THAT(loaded, Not(HasSubstr("libQt")));
  }
}

class OnScreenTest : public OnScreen {
 protected:
  OnScreenTest() { Write("in/a.pdf", SamplePdf({"one"})); }
};

TEST_F(OnScreenTest, TheDestinationIsSetAndAskedForByKeyboardAlone) {
  const Program edit({kRaveloCommand, "destination"});
  Press("Destination", {"Down", "Return"});
  Press("Ravelo", {"Return"});  // No folder has been chosen.
  Press("Destination", {"Up", "alt+x", "Home", "Return"});
  const Outcome edited = edit.Wait();
  EXPECT_EQ(edited.status, 0);
  EXPECT_EQ(edited.err, "");
  EXPECT_THAT(Read(UserFile("Destination.ini")), HasSubstr("FileExistRule=0"));

  // The source has the result's name, so another is asked for, in its folder.
  const Program convert({kRaveloCommand, "convert", "in/a.pdf"});
  Press("Save As", {"b", "Return"});
  const Outcome outcome = convert.Wait();
  EXPECT_EQ(outcome.status, 0) << outcome;
  EXPECT_EQ(PdfText("in/b.pdf"), "one");
}

TEST_F(OnScreenTest, DamagedResourceModulesCountAsMissingAndTheLanguageModuleIsNamed) {
  // Modules beside the command hide those of the install folder.
  const std::string skin = Read(WideToUtf8(LocateModule(u"Lumbra.so")));
  const std::string language = Read(WideToUtf8(LocateModule(u"TumoDirectRes.ENU")));
  Write("bin/Lumbra.so", skin.substr(0, skin.size() / 2));
  fs::copy_file(kRaveloCommand, "bin/ravelo");
  fs::create_directory_symlink(RAVELO_BUILD_FOLDER "/lib", "lib");
  for (const std::string& damaged :
       {std::string("damaged"), language.substr(0, language.size() / 2)}) {
    Write("bin/TumoDirectRes.ENU", damaged);
    const Outcome sets = RunProgram({"bin/ravelo", "sets"});
    EXPECT_EQ(sets.status, 0) << sets;
    EXPECT_THAT(sets.out, HasSubstr("Standard\n"));
    EXPECT_THAT(sets.err,
                AllOf(HasSubstr("TumoDirectRes.ENU, which holds every text, is missing"),
                      HasSubstr("Lumbra.so, which holds the pictures of the dialogs, is")));
    const Outcome converted = RunProgram({"bin/ravelo", "convert", "in/a.pdf", "-o", "out"});
    EXPECT_EQ(converted.status, 0) << converted;
    EXPECT_THAT(converted.err, HasSubstr("the language module"));
    EXPECT_EQ(PdfText("out/a.pdf"), "one");
    fs::remove_all("out");
    for (const char* subcommand : {"settings", "destination"}) {
      const Outcome outcome = RunProgram({"bin/ravelo", subcommand});
      EXPECT_EQ(outcome.status, 1) << outcome;
      EXPECT_THAT(outcome.err, HasSubstr("the language module is missing or damaged"));
    }
  }
}

}  // namespace
}  // namespace ravelo::test
