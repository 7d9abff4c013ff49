// What the settings window does with a setting-set file that it cannot show: a user opens it, and
// presses OK or changes a set, and a job uses the file afterwards.

#include <utility>

#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/judges.h"
#include "tests/support/sample_pdf.h"
#include "tests/ui/on_screen.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;

std::string UserFile(const std::string& name) { return WideToUtf8(UserDataFolder()) + name; }

// A set with every key, in the order in which the window writes them.
std::string WrittenSet(int number, const std::string& title, int security) {
  const std::string folder = WideToUtf8(UserDataFolder());
  const std::pair<std::string, std::string> keys[] = {
      {"Title", title},
      {"PDF VERSION", "4"},
      {"WMINI", folder + "WatermarkControls.ini"},
      {"WMSECTION", "0"},
      {"WMBKGROUND", "0"},
      {"WMONFIRSTPG", "0"},
      {"WMOPACITY", "100"},
      {"SECURITYINI", folder + "SecurityControls.ini"},
      {"SECURITYSECTION", std::to_string(security)},
      {"FONTINI", folder + "FontEmbed.ini"},
      {"FONTSECTION", "1"},
      {"COMPRESSIONINI", folder + "Compression.ini"},
      {"COMPRESSIONSECTION", "1"},
      {"MORROWPDF", "0"},
      {"TELVORIAMRC", "0"},
      {"TELVORIASEARCHABLE", "0"},
      {"TELVORIAGRAYSCALE", "0"},
      {"NotOptimizeForWebViewing", "0"},
      {"UseDocumentInfo", "0"},
      {"DocumentInfoIni", folder + "Document" + std::to_string(number) + ".ini"},
      {"WordSettingIni", ""},
  };
  std::string lines = "[Control " + std::to_string(number) + "]\n";
  for (const auto& [key, value] : keys) lines += key + '=' + value + '\n';
  return lines;
}

// "Plain" and the last set, "Board", which protects its results with the password "secret123".
class DamagedSetsTest : public OnScreen {
 protected:
  DamagedSetsTest() {
    Write("in/a.pdf", SamplePdf({"minutes"}));
    EXPECT_EQ(Ravelo({"sets"}).status, 0);
    Write(UserFile("SecurityControls.ini"),
          "[General]\nCount=1\n[Control 1]\nTitle=Secret\nOpenPassword=secret123\n"
          "EncryptionLevel=2560\n");
  }

  static std::string Head(int count = 2) {
    return "[General]\nCount=" + std::to_string(count) + '\n' + WrittenSet(1, "Plain", 0);
  }
  static std::string Board() { return WrittenSet(2, "Board", 1); }

  // Whether a job with the set makes a result, which only the password opens.
  static ::testing::AssertionResult Protects(const std::string& set) {
    const Outcome outcome = Ravelo({"convert", "in/a.pdf", "--set", set, "-o", "out"});
    const bool locked = outcome.status == 0 &&
                        RunProgram({"qpdf", "--requires-password", "out/a.pdf"}).status == 0 &&
                        IsSoundPdf("out/a.pdf", "secret123");
    std::filesystem::remove_all("out");
    if (locked) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome;
  }

  static ::testing::AssertionResult IsRefused(const std::string& set) {
    const Outcome outcome = Ravelo({"convert", "in/a.pdf", "--set", set, "-o", "out"});
    const bool made = Exists("out/a.pdf");
    std::filesystem::remove_all("out");
    if (outcome.status != 0 && !made) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome;
  }

  // Keys for the window of each title, in turn.
  using Steps = std::vector<std::pair<std::string, std::vector<std::string>>>;

  // Opens the window, answers each message that loading the sets gives, and takes the steps, the
  // last of which closes the window.
  static void WorkTheWindow(const Steps& steps = {{"Setting Sets", {"Return"}}}) {
    const int messages = Lines(Ravelo({"sets"}).err);
    const Program settings({kRaveloCommand, "settings"});
    for (int each = 0; each < messages; ++each) Press("Ravelo", {"Return"});
    for (const auto& [window, keys] : steps) Press(window, keys);
    const Outcome outcome = settings.Wait();
    EXPECT_EQ(outcome.status, 0) << outcome;
  }

  static int Lines(const std::string& text) {
    return static_cast<int>(std::ranges::count(text, '\n'));
  }
};

// Each shape of damage that the settings files docs name: OK leaves the file as it was, byte for
// byte, and a set that the job refused stays refused.
TEST_F(DamagedSetsTest, OkLeavesEveryDamagedFileAsItIs) {
  std::vector<std::string> files;
  const std::string board = Board();
  for (size_t end = board.find('\n'); end + 1 < board.size(); end = board.find('\n', end + 1)) {
    files.push_back(Head() + board.substr(0, end + 1));
    const size_t next = board.find('\n', end + 1);
    if (const std::string key = board.substr(end + 1, next - end);
        key.starts_with("Title") || key.starts_with("SECURITY") || key.starts_with("WordSetting")) {
      files.push_back(Head() + board.substr(0, (end + 1 + next) / 2));
    }
  }
  files.push_back(Head(4) + board);
  files.push_back(Head(1) + board);
  files.push_back(Head() + board + "[Control 2]\nTitle=Other\n");
  files.push_back(Head() + "[Control 2]\nTitle=Board\nSECURITYSECTION=1x\n" + board);

  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(file.find("[Control 2]")));
    Write(UserFile("SettingSets.ini"), file);
    const bool refused = IsRefused("Board");
    WorkTheWindow();
    EXPECT_EQ(Read(UserFile("SettingSets.ini")), file);
    EXPECT_EQ(IsRefused("Board"), refused);
    EXPECT_FALSE(IsRefused("Plain"));
  }
}

TEST_F(DamagedSetsTest, ACountAboveTheSetsMakesUpNone) {
  Write(UserFile("SettingSets.ini"), Head(4) + Board());
  const std::vector<std::string> files = List(UserFile(""));
  EXPECT_EQ(Ravelo({"sets"}).out, "Plain\nBoard\n");
  WorkTheWindow({{"Setting Sets", {"ctrl+End", "Return"}}});
  EXPECT_EQ(Read(UserFile("SettingSets.ini")), Head(4) + Board());
  EXPECT_EQ(List(UserFile("")), files);
  EXPECT_TRUE(IsRefused(""));
  EXPECT_TRUE(Protects("Board"));
}

// The set was cut right after its list of passwords: the window keeps it refused until the user
// changes it, asks first, and then saves it whole.
TEST_F(DamagedSetsTest, ADamagedSetIsUsedOnlyOnceTheUserTakesItOver) {
  const std::string board = Board();
  const std::string cut = Head() + board.substr(0, board.find("SECURITYSECTION"));
  Write(UserFile("SettingSets.ini"), cut);
  ASSERT_TRUE(IsRefused("Board"));

  // Renaming the other set saves the file, but leaves the damaged one alone.
  WorkTheWindow({{"Setting Sets", {"F2", "ctrl+a", "M", "i", "n", "e", "Return", "Return"}}});
  const std::string saved = Read(UserFile("SettingSets.ini"));
  EXPECT_THAT(saved, HasSubstr("Title=Mine\n"));
  EXPECT_TRUE(saved.ends_with(cut.substr(cut.find("[Control 2]"))));
  EXPECT_TRUE(IsRefused("Board"));

  // A change to it is asked about; refused, it changes nothing.
  WorkTheWindow(
      {{"Setting Sets", {"Down", "alt+z"}}, {"Ravelo", {"Escape"}}, {"Setting Sets", {"Return"}}});
  EXPECT_EQ(Read(UserFile("SettingSets.ini")), saved);
  EXPECT_TRUE(IsRefused("Board"));

  // Agreed, the set is the window's to write, with the password the user picks.
  WorkTheWindow({{"Setting Sets", {"Down", "alt+u", "Down"}},
                 {"Ravelo", {"Return"}},
                 {"Setting Sets", {"Return"}}});
  EXPECT_TRUE(Protects("Board"));
  EXPECT_THAT(Ravelo({"sets"}).err, ::testing::IsEmpty());
}

}  // namespace
}  // namespace ravelo::test
