// Commands and jobs that run at the same time, with one home and sources of the same names.
#include <fmt/core.h>

#include <list>
#include <sstream>

#include "platform/text.h"
#include "tests/robustness/sources.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SideBySide : public Sandbox {
 protected:
  static constexpr int kWorkers = 8;

  SideBySide() {
    for (int worker = 0; worker < kWorkers; ++worker) {
      const std::vector<std::string> sources = SourcesOf(worker);
      Write(sources[0], SamplePdf({fmt::format("pdf{}", worker)}));
      Write(sources[1], fmt::format("text{}", worker));
      Write(sources[2], TinyBitmap());
    }
  }
  ~SideBySide() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  static std::vector<std::string> SourcesOf(int worker) {
    const std::string stem = fmt::format("in{}/same", worker);
    return {stem + ".pdf", stem + ".txt", stem + ".bmp"};
  }

  static std::vector<Outcome> RunAtOnce(const std::string& subcommand,
                                        const std::function<std::string(int)>& output) {
    std::list<Program> commands;
    for (int worker = 0; worker < kWorkers; ++worker) {
      std::vector<std::string> arguments = SourcesOf(worker);
      arguments.insert(arguments.begin(), {kRaveloCommand, subcommand, "-o", output(worker)});
      commands.emplace_back(arguments);
    }
    std::vector<Outcome> outcomes;
    for (const Program& command : commands) {
      EXPECT_EQ(outcomes.emplace_back(command.Wait()).status, 0) << outcomes.back();
    }
    return outcomes;
  }
};

TEST_F(SideBySide, CommandsShareAFolderWithoutTakingOneAnothersNames) {
  const std::vector<Outcome> outcomes = RunAtOnce("convert", [](int) { return "out"; });
  EXPECT_EQ(std::ssize(List("out")), 3 * kWorkers);
  for (int worker = 0; worker < kWorkers; ++worker) {
    std::istringstream results(outcomes[worker].out);
    std::string pdf, text;
    results >> pdf >> text;
    EXPECT_EQ(PdfText(pdf), fmt::format("pdf{}", worker));
    EXPECT_EQ(PdfText(text), fmt::format("text{}", worker));
  }
}

TEST_F(SideBySide, CommandsCombineTheirOwnSources) {
  RunAtOnce("combine", [](int worker) { return fmt::format("{}.pdf", worker); });
  for (int worker = 0; worker < kWorkers; ++worker) {
    EXPECT_EQ(PdfText(fmt::format("{}.pdf", worker)), fmt::format("pdf{0} text{0}", worker));
    EXPECT_EQ(PageCount(fmt::format("{}.pdf", worker)), 3);
  }
}

TEST_F(SideBySide, ThreadsRunJobsOfEveryMode) {
  WriteList("stamps.ini", "Type=0\nText=No%B%");
  std::vector<RecordingHost> hosts(kWorkers);
  std::vector<BatchJob*> jobs;
  for (int worker = 0; worker < kWorkers; ++worker) {
    RecordingHost& host = hosts[worker];
    host.threaded = true;
    host.settings.Mode = worker % 4;
    CopyToField(host.settings.SetData.WatermarkIni, u"stamps.ini");
    host.settings.SetData.WatermarkSection = 1;
    host.settings.SetData.WatermarkOpacity = 100;
    host.destination = [worker](const std::string&) { return fmt::format("out/{}.pdf", worker); };
    jobs.push_back(host.CreateJob(SourcesOf(worker)));
  }
  for (BatchJob* job : jobs) EXPECT_TRUE(RecordingHost::Batch().StartJob(job));
  for (BatchJob* job : jobs) RecordingHost::Batch().DestroyJob(job);

  for (int worker = 0; worker < kWorkers; ++worker) {
    const std::string result = fmt::format("out/{}.pdf", worker);
    EXPECT_THAT(hosts[worker].events(), Contains("end 0"));
    EXPECT_TRUE(IsSoundPdf(result));
    if (hosts[worker].settings.Mode == kModeCombine) {
      EXPECT_THAT(PdfText(result), HasSubstr(fmt::format("text{} No000002", worker)));
    }
  }
}

}  // namespace
}  // namespace ravelo::test
