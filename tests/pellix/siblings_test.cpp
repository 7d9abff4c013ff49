// What a job makes of sibling modules that are present, absent, incomplete or failing.
#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"
#include "tests/support/recording_host.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kRecordingModule[] = RAVELO_RECORDING_MODULE;
constexpr char kModuleWithoutEntryPoints[] = RAVELO_BUILD_FOLDER "/lib/ravelo/TumoDirectRes.ENU";
constexpr char kEveryPass[] =
    "TELVORIAMRC=1\nTELVORIASEARCHABLE=1\nTELVORIAGRAYSCALE=1\nPDF VERSION=3";

// Runs a copy of the command, as modules are looked for beside the host.
class Siblings : public PellixTest {
 protected:
  Siblings() {
    fs::create_directories("host/bin/Plug-ins");
    fs::copy_file(kRaveloCommand, "host/bin/ravelo");
    fs::create_directory_symlink(RAVELO_BUILD_FOLDER "/lib", "host/lib");
    SetValue(u"HKLM\\SOFTWARE\\Tavrin\\PDF\\v1", u"InstallPath", Wide("host/bin"));
    Write("a.pdf", SamplePdf({"Words"}));
    Write("b.ps", SamplePostScript("Words"));
    WriteSet("");
  }

  static void Install(const char* module, const std::string& name) {
    fs::copy_file(module, "host/bin/" + name);
  }

  static Outcome Run(std::vector<std::string> sources) {
    fs::remove_all("out");
    Write("calls.log", "");
    sources.insert(sources.begin(),
                   {"host/bin/ravelo", "convert", "--verbose", "--sets", "sets.ini", "-o", "out"});
    return RunProgram(sources);
  }
};

TEST_F(Siblings, WithoutPellixItsFormatsAreRefusedAndItsPassesLeftOut) {
  WriteSet(kEveryPass);
  Write("c.jpg", ScannedJpeg());
  const Outcome passes = Run({"a.pdf", "c.jpg"});
  EXPECT_EQ(passes.status, 0);
  EXPECT_THAT(List("out"), ElementsAre("a.pdf", "c.pdf"));
  const std::string kWhy = ": this needs the Pellix module, which is not installed";
  EXPECT_THAT(passes.err, AllOf(HasSubstr("set \"Test\" keep their colours" + kWhy),
                                HasSubstr("neither compressed nor made searchable" + kWhy)));
  EXPECT_EQ(passes.err.find("colours", passes.err.find("colours") + 1), std::string::npos)
      << "once for the job";

  const Outcome kinds = Run({"a.pdf", "b.ps"});
  EXPECT_EQ(kinds.status, 1);
  EXPECT_THAT(kinds.err, HasSubstr("b.ps: PostScript, XPS and mail need the Pellix module"));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
}

TEST_F(Siblings, MissingEntryPointsCountAsFailedConversions) {
  for (const char* name : {"Pellix.so", "Dorvik.so", "Plug-ins/Morrow.kvx"}) {
    Install(kModuleWithoutEntryPoints, name);
  }
  WriteSet(kEveryPass + std::string("\nMORROWPDF=1"));
  const Outcome outcome = Run({"a.pdf", "b.ps"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, AllOf(HasSubstr("b.ps: Pellix does not offer"),
                                 HasSubstr("keeps its colours: Pellix does not offer"),
                                 HasSubstr("go untagged: this needs the host's tagging plug-in")));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
  EXPECT_EQ(PdfText("out/a.pdf"), "Words");
}

TEST_F(Siblings, FailedPassesAreReportedAndCostNoResult) {
  Install(kRecordingModule, "Pellix.so");
  WriteSet(kEveryPass);
  const Outcome outcome = Run({"a.pdf", "b.ps"});
  EXPECT_EQ(Read("calls.log"),
            "MRCConvert 3 %PDF\nR8FromPDFConvert 14 %PDF 0\nDirectConv b.ps 3\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err,
              AllOf(HasSubstr("100%s done"), HasSubstr("stay as they are: refused"),
                    HasSubstr("keeps its colours: refused"), HasSubstr("b.ps: refused")));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
  EXPECT_EQ(PdfText("out/a.pdf"), "Words");
}

TEST_F(Siblings, AnImageWhoseMrcPassFailsGoesToTheDriver) {
  Install(kRecordingModule, "Pellix.so");
  WriteSet("TELVORIAMRC=1");
  Write("c.jpg", ScannedJpeg());
  const Outcome outcome = Run({"c.jpg"});
  EXPECT_EQ(outcome.status, 0) << outcome;
  EXPECT_EQ(Read("calls.log"), "MRCConvert 1 %PDF\n");
  EXPECT_THAT(RunProgram({"pdfinfo", "out/c.pdf"}).out, HasSubstr("Tavrin Welkin"));
}

TEST_F(Siblings, AFailedPassLeavesNoErrorOnASourceThatArrived) {
  Install(kRecordingModule, "Pellix.so");
  Write("c.jpg", ScannedJpeg());
  RecordingHost host;
  host.settings.SetData.Grayscale = 1;
  EXPECT_EQ(host.Run({"c.jpg"}), kStatusDone);
  EXPECT_THAT(host.events(), AllOf(Contains("Could not make c.jpg gray, so it keeps its colours"),
                                   Contains("report c.jpg 0")));
}

TEST_F(Siblings, StationaryRunsWhenOneOfTheDriversSwitchesIsOne) {
  Install(kRecordingModule, "Pellix.so");
  const struct {
    const char16_t* stationary;
    const char16_t* post_proc;
    const char* calls;
  } cases[] = {{u"0", u"2", ""},
               {u"1", u"1", "Stationary 0 %PDF '' 000\n"},
               {u"2", u"1", "Stationary 1 %PDF '' 000\n"}};
  for (const auto& [stationary, post_proc, calls] : cases) {
    SetValue(u"HKCU\\SOFTWARE\\Tavrin\\PDF\\PDF Driver", u"Stationary", stationary);
    SetValue(u"HKCU\\SOFTWARE\\Tavrin\\PDF\\PDF Driver", u"PostProc1", post_proc);
    EXPECT_EQ(Run({"a.pdf"}).status, 0);
    EXPECT_EQ(Read("calls.log"), calls);
  }
}

TEST_F(Siblings, TheResultIsWhatTheTaggingPluginLeaves) {
  WriteSet("MORROWPDF=1");
  Write("a2.pdf", SamplePdf({"Words"}));
  const Outcome without = Run({"a.pdf", "a2.pdf"});
  EXPECT_EQ(without.status, 0);
  const std::string kUntagged =
      "set \"Test\" go untagged: this needs the host's tagging plug-in, which is not installed";
  EXPECT_THAT(without.err, HasSubstr(kUntagged));
  EXPECT_EQ(without.err.find("untagged", without.err.find("untagged") + 1), std::string::npos)
      << "once for the job";
  EXPECT_THAT(List("out"), ElementsAre("a.pdf", "a2.pdf"));

  Install(kRecordingModule, "Plug-ins/Morrow.kvx");
  Write("tagged.pdf", SamplePdf({"Tagged"}));
  WriteSet("");
  Run({"a.pdf"});
  EXPECT_EQ(Read("calls.log"), "");

  WriteSet("MORROWPDF=1");
  const Outcome with = Run({"a.pdf"});
  EXPECT_EQ(with.status, 0);
  EXPECT_THAT(with.err, Not(HasSubstr("untagged")));
  EXPECT_EQ(Read("calls.log"), "AddTags core %PDF ''\n");
  EXPECT_EQ(PdfText("out/a.pdf"), "Tagged");

  Write("tagged.pdf", "ruined");
  EXPECT_EQ(Run({"a.pdf"}).status, 1);
  EXPECT_THAT(List("out"), ElementsAre());
}

TEST_F(Siblings, DorvikIsTakenOnlyFromBesideTheHostAndTerminatedOnce) {
  fs::copy_file(kRecordingModule, "Dorvik.so");
  Run({"a.pdf"});
  EXPECT_EQ(Read("calls.log"), "");
  Install(kRecordingModule, "Dorvik.so");
  Run({"a.pdf"});
  EXPECT_EQ(Read("calls.log"), "DMSTerminate\n");
}

}  // namespace
}  // namespace ravelo::test
