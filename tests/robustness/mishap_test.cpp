// Whatever happens at whichever moment: sources stay as they are, a result is whole or absent, and
// status 0 means that everything arrived.
#include <csignal>
#include <cstring>

#include "tests/robustness/sources.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char kPassword[] = "secret";
constexpr int kNoSignal = 0;

class Mishaps : public Sandbox, public ::testing::WithParamInterface<std::string> {
 protected:
  Mishaps() {
    Write("a.pdf", pdf_);
    Write("b.bmp", TinyBitmap());
    WriteList("security.ini", std::string("EncryptionLevel=1280\nOpenPassword=") + kPassword);
    WriteList("stamps.ini", "Type=0\nText=Stamped");
    WriteSet(
        "SECURITYINI=security.ini\nSECURITYSECTION=1\nWMINI=stamps.ini\nWMSECTION=1\nWMOPACITY="
        "100\n"
        "DocumentInfoIni=none.ini");
  }

  // Lets the mishap strike at each step in turn, until a run ends before that step.
  void AtEveryStep(int signal, const std::function<void(const Outcome&)>& check) {
    ASSERT_EQ(RunCommand({}).status, 0);
    for (const std::string& name : List("out")) whole_[name] = Summary("out/" + name);

    int step = 1;
    for (; !HasFailure(); ++step) {
      const Outcome outcome = RunCommand(
          {"env", "LD_PRELOAD=" RAVELO_MISHAP,
           "ASAN_OPTIONS=verify_asan_link_order=0:intercept_tls_get_addr=0",
           "MISHAP_STEP=" + std::to_string(step), "MISHAP_SIGNAL=" + std::to_string(signal)});
      if (!fs::remove("mishap")) break;
      SCOPED_TRACE(::testing::Message() << "step " << step << ", " << outcome);
      EXPECT_EQ(Read("a.pdf"), pdf_);
      EXPECT_EQ(Read("b.bmp"), TinyBitmap());
      check(outcome);
    }
    EXPECT_GT(step, 10) << "the mishaps did not strike";
  }

  Outcome RunCommand(std::vector<std::string> arguments) const {
    fs::remove_all("out");
    fs::create_directory("out");
    const std::string output = GetParam() == "convert" ? "out" : "out/all.pdf";
    arguments.insert(arguments.end(), {kRaveloCommand, GetParam(), "a.pdf", "b.bmp", "-o", output,
                                       "--sets", "sets.ini"});
    return RunProgram(arguments);
  }

  // What must be the same in every whole result.
  static std::string Summary(const std::string& path) {
    EXPECT_TRUE(IsSoundPdf(path, kPassword));
    EXPECT_THAT(Read(path), HasSubstr("/Encrypt"));
    const std::string structure = RunProgram({"qpdf", std::string("--password=") + kPassword,
                                              "--json", "--json-stream-data=none", path})
                                      .out;
    std::string summary = PdfText(path, 0, kPassword);
    for (const char* sign : {"\"/Page\"", "\"/Image\"", "\"/Filespec\"", "\"/Watermark\""}) {
      for (size_t at = 0; (at = structure.find(sign, at)) != std::string::npos; ++at)
        summary += sign;
    }
    return summary;
  }

  void ExpectWholeOrAbsent() const {
    for (const std::string& name : List("out")) {
      ASSERT_TRUE(whole_.contains(name)) << name;
      EXPECT_EQ(Summary("out/" + name), whole_.at(name));
    }
  }

  const std::string pdf_ = SamplePdf({"one", "two"});
  std::map<std::string, std::string> whole_;
};

TEST_P(Mishaps, AFailedWriteIsReportedOrMakesNoDifference) {
  AtEveryStep(kNoSignal, [&](const Outcome& outcome) {
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
    if (outcome.status == 0) {
      EXPECT_EQ(List("out").size(), whole_.size());
      ExpectWholeOrAbsent();
      return;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("no space left"));
    // A joined result may lack the source that failed, but is finished in every other way.
    if (GetParam() == "convert") ExpectWholeOrAbsent();
    if (Exists("out/all.pdf")) {
      EXPECT_THAT(Summary("out/all.pdf"), HasSubstr("/Watermark"));
    }
  });
}

// Ctrl-C and the requests to end alike.
TEST_P(Mishaps, AnInterruptionKeepsFinishedResultsAndLeavesNothingElse) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    AtEveryStep(signal, [&](const Outcome& outcome) {
      EXPECT_EQ(outcome.status, 128 + signal);
      EXPECT_EQ(std::ranges::count(outcome.out, '\n'), std::ssize(List("out")));
      EXPECT_THAT(TemporaryFiles(), IsEmpty());
      ExpectWholeOrAbsent();
    });
  }
}

TEST_P(Mishaps, AKilledCommandLeavesNoPartOfAResultAndTheNextCleansUp) {
  AtEveryStep(SIGKILL, [&](const Outcome& outcome) {
    EXPECT_EQ(outcome.status, 128 + SIGKILL);
    // Nothing removes the empty file that held a result's name, which holds no part of it.
    for (const std::string& name : List("out")) {
      if (fs::file_size("out/" + name) == 0) fs::remove("out/" + name);
    }
    ExpectWholeOrAbsent();
    EXPECT_EQ(RunCommand({}).status, 0);
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
  });
}

INSTANTIATE_TEST_SUITE_P(, Mishaps, ::testing::Values("convert", "combine", "layer", "package"),
                         [](const auto& each) { return each.param; });

}  // namespace
}  // namespace ravelo::test
