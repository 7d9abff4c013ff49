/*
 * Runs the convert command on an encrypted PDF with password files at and past their limits, and
 * checks which are accepted. The fixture encrypts the PDF anew for each test, and Unlock turns a
 * password file's name into an exit status and messages to judge.
 */
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;

class PasswordFile : public Sandbox {
 protected:
  PasswordFile() {
    Write("open.pdf", SamplePdf({"here"}));
    RunProgram({"qpdf", "--encrypt", "secret", "secret", "256", "--", "open.pdf", "locked.pdf"});
  }

  static Outcome Unlock(const std::string& passwords_file) {
    return Ravelo({"convert", "locked.pdf", "-o", "out", "--password-file", passwords_file});
  }
};

TEST_F(PasswordFile, IsReadUpToItsBoundsAndRefusedPastThem) {
  constexpr size_t kLongestLine = 4096, kMostLines = 4096;
  // Before the \n stand 4095 x and a \r, 4096 bytes in all, so the line is within the limit even
  // if the \r counts. After "secret" come 4095 such lines, which makes 4096 lines: both limits are
  // reached in one file.
  const std::string filler = std::string(kLongestLine - 1, 'x') + "\r\n";
  std::string most = "secret\n";
  for (size_t line = 1; line < kMostLines; ++line) most += filler;
  Write("most", most);
  const Outcome outcome = Unlock("most");
  EXPECT_EQ(outcome.status, 0) << outcome;
  EXPECT_EQ(PdfText("out/locked.pdf"), "here");

  // Each of these starts with the right password, so success would mean that the lines before the
  // fault had been used. The long lines have 4097 bytes, with and without an end, and the last
  // file has one empty line too many.
  const struct {
    const char* name;
    std::string passwords;
    const char* reason;
  } refused[] = {
      {"long", "secret\n" + std::string(kLongestLine + 1, 'x') + "\n", "at most 4096 bytes"},
      {"unended", "secret\n" + std::string(kLongestLine + 1, 'x'), "at most 4096 bytes"},
      {"many", most + "\n", "at most 4096 lines"},
  };
  for (const auto& each : refused) {
    Write(each.name, each.passwords);
    const Outcome refusal = Unlock(each.name);
    EXPECT_EQ(refusal.status, 1) << each.name;
    EXPECT_EQ(refusal.out, "") << each.name;
    EXPECT_THAT(refusal.err, HasSubstr(std::string(each.name) + ": a ")) << each.name;
    EXPECT_THAT(refusal.err, HasSubstr(each.reason)) << each.name;
  }
}

// A file with no end is refused early, not read whole.
TEST_F(PasswordFile, ADeviceWithoutEndIsRefused) {
  const Outcome outcome = Unlock("/dev/zero");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("/dev/zero: a line of a password file may have at most"));
  EXPECT_FALSE(Exists("out"));
}

}  // namespace
}  // namespace ravelo::test
