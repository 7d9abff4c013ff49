#include <latch>

#include "platform/text.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Jobs : public Sandbox {
 protected:
  Jobs() {
    Write("a.pdf", SamplePdf({"first"}));
    Write("b.pdf", SamplePdf({"second"}));
    Write("bad.pdf", "not a PDF");
  }
  ~Jobs() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  RecordingHost host;
  const BatchInterface& batch = RecordingHost::Batch();
};

TEST_F(Jobs, OneBadSourceFailsTheJobButNotTheOthers) {
  Write("out/bad.pdf", "");
  EXPECT_EQ(host.Run({"bad.pdf", "dropped.zip", "a.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(), ElementsAre("Finishing out/bad.pdf", "Could not finish out/bad.pdf",
                                         "Finishing out/a.pdf", "Finished out/a.pdf",
                                         "done out/a.pdf", "The job ended with errors", "end -1"));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
}

TEST_F(Jobs, AFailureHarmsNeitherAnEarlierFileNorASourceThatIsItsOwnDestination) {
  Write("empty.pdf", "");
  Write("out/missing.pdf", "earlier");
  host.destination = [](const std::string& source) {
    return source == "missing.pdf" ? "out/missing.pdf" : "out/../" + source;
  };
  EXPECT_EQ(host.Run({"bad.pdf", "empty.pdf", "missing.pdf", "a.pdf"}), kStatusFailed);
  EXPECT_EQ(Read("bad.pdf"), "not a PDF");
  EXPECT_TRUE(Exists("empty.pdf"));
  EXPECT_EQ(Read("out/missing.pdf"), "earlier");
  EXPECT_EQ(PdfText("a.pdf"), "first");
}

TEST_F(Jobs, AResultThatCannotBeDeliveredIsNotDone) {
  host.destination = [](const std::string&) { return "nowhere/a.pdf"; };
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing nowhere/a.pdf", "Could not finish nowhere/a.pdf",
                          "The job ended with errors", "end -1"));
}

TEST_F(Jobs, WhatASetLacksIsSaidOnceAndCostsNoResult) {
  BatchSetData& set = host.settings.SetData;
  CopyToField(set.Title, u"Lacking");
  CopyToField(set.WatermarkIni, u"moved.ini");
  set.WatermarkSection = 1;
  CopyToField(set.DocumentInfoIni, u"gone.ini");
  set.UseDocumentInfo = 1;
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing out/a.pdf",
                          "The results of the set \"Lacking\" go without its watermark",
                          "The results of the set \"Lacking\" go without its document information",
                          "Finished out/a.pdf", "done out/a.pdf", "Finishing out/b.pdf",
                          "Finished out/b.pdf", "done out/b.pdf", "The job is done", "end 0"));
  EXPECT_EQ(PdfText("out/b.pdf"), "second");
}

TEST_F(Jobs, NothingToDoIsSuccessButBadSettingsAreNot) {
  host.gives_settings = false;
  EXPECT_EQ(host.Run({}), kStatusDone);
  EXPECT_THAT(host.events(), ElementsAre("end 0"));
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);

  host.gives_settings = true;
  host.destination = [](const std::string&) { return ""; };
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusDone);
  host.settings.Mode = 7;
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);
  EXPECT_THAT(List("out"), IsEmpty());
}

TEST_F(Jobs, CancellingKeepsWhatIsFinished) {
  host.is_cancelled = [] { return Exists("out/a.pdf"); };
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusCancelled);
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing out/a.pdf", "Finished out/a.pdf", "done out/a.pdf",
                          "Cancelling the job", "The job was cancelled", "progress 4 0", "end 1"));
}

TEST_F(Jobs, PasswordsAreAskedForByTheSourcesNameUntilOneFits) {
  RunProgram({"qpdf", "--encrypt", "user", "owner", "256", "--print=none", "--", "a.pdf", "c.pdf"});
  host.passwords = {"wrong", "user", "owner"};
  EXPECT_EQ(host.Run({"c.pdf"}), kStatusDone);
  const std::string refused = "The password for c.pdf was refused";
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing out/c.pdf", "password c.pdf", refused, "password c.pdf",
                          refused, "password c.pdf", "Finished out/c.pdf", "done out/c.pdf",
                          "The job is done", "end 0"));
  EXPECT_EQ(PdfText("out/c.pdf"), "first");
}

TEST_F(Jobs, TheShorterRecordGetsMessagesAndAnEndWithoutStatus) {
  static std::vector<std::u16string> heard;
  const BatchJobParamsEx ex = host.Params();
  BatchJobParams params{ex.context,        ex.pfnRunInThread, ex.pfnJobState,    ex.pfnGetSettings,
                        ex.pfnGetDestPath, ex.pfnGetPassword, ex.pfnIsCancelled, ex.pfnOnFileDone};
  params.pfnOnMessage = [](const char16_t* text, void*) { heard.emplace_back(text); };
  EXPECT_EQ(batch.CreateJob(&params), nullptr);
  params.pfnOnJobEnd = [](void*) { heard.emplace_back(u"end"); };

  BatchJob* job = batch.CreateJob(&params);
  batch.AddFile(job, u"a.pdf");
  EXPECT_TRUE(batch.StartJob(job));
  batch.DestroyJob(job);
  EXPECT_THAT(heard, ElementsAre(u"Finishing out/a.pdf", u"Finished out/a.pdf", u"The job is done",
                                 u"end"));
}

TEST_F(Jobs, ThreadsAreWaitedForWhenTheirJobIsDestroyed) {
  host.threaded = true;
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
  EXPECT_THAT(host.events(), Contains("done out/b.pdf"));
}

// The sanitizers are the judges of these two.
TEST_F(Jobs, AJobMayDestroyItselfOrBeDestroyedByItsLastCallback) {
  host.destroys_itself = true;
  EXPECT_TRUE(batch.StartJob(host.CreateJob({"a.pdf"})));

  BatchJob* job = host.CreateJob({"b.pdf"});
  host.on_event = [&](const std::string& event) {
    if (event == "end 0") batch.DestroyJob(job);
  };
  EXPECT_TRUE(batch.StartJob(job));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf", "b.pdf"));
}

TEST_F(Jobs, ThreadsMayDestroyTheirOwnJobs) {
  // Nobody can join such a worker, so it says itself when it ends.
  static std::latch ended(1);
  struct Farewell {
    ~Farewell() { ended.count_down(); }
  };
  host.threaded = true;
  host.destroys_itself = true;
  host.on_event = [](const std::string&) { thread_local const Farewell farewell; };
  EXPECT_TRUE(batch.StartJob(host.CreateJob({"a.pdf"})));
  ended.wait();
  EXPECT_EQ(PdfText("out/a.pdf"), "first");
}

}  // namespace
}  // namespace ravelo::test
