/*
 * Runs whole conversion jobs against a host that records its callbacks as lines of text, then
 * judges the status, those lines and the files left on disk. The fixture writes three small
 * sources; a test sets the host's fields and hooks, starts the job through Run or StartJob, and
 * compares what was heard. The event hook is also the tool for acting at an exact step: tests swap
 * files, note errors or destroy the job from inside it. As the fixture goes, no temporary file may
 * remain, so clean-up is checked after each test.
 */
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <latch>
#include <thread>

#include "platform/descriptor.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ravelo/errors.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Nobody can join a worker whose job was destroyed from within, so the worker tells when it ends.
class WorkerEnd {
 public:
  // On the worker.
  void Note() {
    // Its destructor runs when the thread exits, which is later than the return of the last
    // callback. A plain count-down inside a callback would tell of the end too early.
    struct Farewell {
      std::latch* ended;
      ~Farewell() { ended->count_down(); }
    };
    // Initialised on a thread's first call only, so a worker may call Note at every event and
    // still count down once.
    thread_local const Farewell farewell{&ended_};
  }
  void Wait() { ended_.wait(); }

 private:
  // Room for one worker thread: a second one counting down would take the latch below zero, which
  // is undefined.
  std::latch ended_{1};
};

// Tells when a file that was opened for reading is closed again.
class ReadWatch {
 public:
  // Set the watch before the read that is awaited, since inotify reports nothing that happened
  // earlier. Closing after a write raises another event, so a test's own Write does not end the
  // wait.
  explicit ReadWatch(const std::string& path) : inotify_(inotify_init1(IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(inotify_.get(), path.c_str(), IN_CLOSE_NOWRITE), 0);
  }

  // Not for ever: a machine of one core reads nothing ahead.
  void Wait() const {
    constexpr int kMostMilliseconds = 20000;
    pollfd watch{.fd = inotify_.get(), .events = POLLIN, .revents = 0};
    // The result is ignored on purpose: whether the file was closed or 20 seconds went by, the
    // test goes on.
    poll(&watch, 1, kMostMilliseconds);
  }

 private:
  Descriptor inotify_;
};

class Jobs : public Sandbox {
 protected:
  Jobs() {
    Write("a.pdf", SamplePdf({"first"}));
    Write("b.pdf", SamplePdf({"second"}));
    Write("bad.pdf", "not a PDF");
  }
  // Runs before the sandbox's own destructor, and so looks at the folders while the base class is
  // still whole.
  ~Jobs() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  RecordingHost host;
  const BatchInterface& batch = RecordingHost::Batch();
};

TEST_F(Jobs, OneBadSourceFailsTheJobButNotTheOthers) {
  // An empty file already stands at the failing result's name; the last check expects it to be
  // gone.
  Write("out/bad.pdf", "");
  // The .zip leaves no event at all, not even a failure, and a.pdf is still converted after
  // bad.pdf has failed. One failure is enough to turn the final status into -1.
  EXPECT_EQ(host.Run({"bad.pdf", "dropped.zip", "a.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(), ElementsAre("Finishing out/bad.pdf", "Could not finish out/bad.pdf",
                                         "Finishing out/a.pdf", "Finished out/a.pdf",
                                         "done out/a.pdf", "The job ended with errors", "end -1"));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
}

TEST_F(Jobs, AFailureHarmsNeitherAnEarlierFileNorASourceThatIsItsOwnDestination) {
  Write("empty.pdf", "");
  Write("out/missing.pdf", "earlier");
  // "out/../bad.pdf" is the source bad.pdf under another spelling, so comparing the two paths as
  // text would not show that they are one file.
  host.destination = [](const std::string& source) {
    return source == "missing.pdf" ? "out/missing.pdf" : "out/../" + source;
  };
  EXPECT_EQ(host.Run({"bad.pdf", "empty.pdf", "missing.pdf", "a.pdf"}), kStatusFailed);
  EXPECT_EQ(Read("bad.pdf"), "not a PDF");
  // An empty file at a failed result's name is removed in the test above. Here the empty file is
  // the source itself and has to stay.
  EXPECT_TRUE(Exists("empty.pdf"));
  EXPECT_EQ(Read("out/missing.pdf"), "earlier");
  // Converted onto itself, a.pdf must still be readable afterwards.
  EXPECT_EQ(PdfText("a.pdf"), "first");
}

TEST_F(Jobs, AResultThatCannotBeDeliveredIsNotDone) {
  // The folder nowhere does not exist, so the failure comes at the delivery of a result whose
  // source is sound. No "done" may be heard for it.
  host.destination = [](const std::string&) { return "nowhere/a.pdf"; };
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing nowhere/a.pdf", "Could not finish nowhere/a.pdf",
                          "The job ended with errors", "end -1"));
}

// Someone else puts a link or a file of theirs at a result's name between its choice and its
// delivery.
TEST_F(Jobs, WhatAnotherUserPutsAtTheNameNeitherLeadsNorOwnsTheResult) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of another user";
  namespace fs = std::filesystem;
  constexpr uid_t kNobody = 65534;
  // Two plants: a link that would lead the write into the file precious, and an empty file that
  // everyone may write to. Writing into the second would leave the result with its owner and its
  // permissions.
  const std::function<void()> plants[] = {
      [] { fs::create_symlink(fs::absolute("precious"), "out/result.pdf"); },
      [] {
        Write("out/result.pdf", "");
        fs::permissions("out/result.pdf", fs::perms::all);
      },
  };
  Write("precious", "mine");
  host.destination = [](const std::string&) { return "out/result.pdf"; };
  for (const auto& plant : plants) {
    host.on_event = [&](const std::string& event) {
      // This event comes after the name was chosen and before the result is delivered, which is
      // the gap the test needs.
      if (event != "Finishing out/result.pdf") return;
      // The name may be taken, by an earlier round for example, and create_symlink fails on an
      // existing name.
      fs::remove("out/result.pdf");
      plant();
      // lchown changes the owner of the link itself; chown would follow it and give away precious.
      EXPECT_EQ(lchown("out/result.pdf", kNobody, kNobody), 0);
    };
    for (const int mode : {kModeEachFile, kModeCombine, kModeLayers, kModePackage}) {
      host.settings.Mode = mode;
      EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone) << mode;
      EXPECT_TRUE(Read("precious") == "mine") << mode;
      struct stat result {};
      // lstat does not follow links, so a link left in place fails the regular-file check instead
      // of passing by way of its target.
      ASSERT_EQ(lstat("out/result.pdf", &result), 0);
      EXPECT_TRUE(S_ISREG(result.st_mode)) << mode;
      EXPECT_EQ(result.st_uid, 0) << mode;
      EXPECT_EQ(result.st_mode & (S_IWGRP | S_IWOTH), 0) << mode;
      EXPECT_TRUE(IsSoundPdf("out/result.pdf")) << mode;
    }
  }
}

// Without it, "no such file or directory" read as if the source had gone.
// Someone else swaps a folder on the way to a result for a link of theirs while the result is made.
TEST_F(Jobs, AResultGoesThroughNoLinkOfAnotherUserOnTheWay) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make links of another user";
  namespace fs = std::filesystem;
  constexpr uid_t kNobody = 65534;
  fs::create_directories("drop/sub");
  fs::create_directory("elsewhere");
  host.destination = [](const std::string&) { return "drop/sub/result.pdf"; };
  // The same swap is made by two owners: a link of the other user must stop the job, while one of
  // the caller's own is followed.
  for (const uid_t owner : {kNobody, geteuid()}) {
    for (const int mode : {kModeEachFile, kModeCombine, kModeLayers, kModePackage}) {
      SCOPED_TRACE(std::to_string(owner) + " " + std::to_string(mode));
      host.settings.Mode = mode;
      // The rounds share this folder, so a result of an earlier mode must go first, or the
      // existence checks below would speak of that one.
      fs::remove_all("elsewhere/result.pdf");
      std::string reason;
      host.on_event = [&](const std::string& event) {
        if (event == "Finishing drop/sub/result.pdf") {
          // By now the destination has been given as drop/sub/result.pdf; the real folder is
          // replaced by a link to elsewhere before the delivery.
          fs::remove_all("drop/sub");
          fs::create_directory_symlink(fs::absolute("elsewhere"), "drop/sub");
          EXPECT_EQ(lchown("drop/sub", owner, owner), 0);
        }
        // The error is read inside the callback, while the failure just reported is still the last
        // one.
        if (event == "Could not finish drop/sub/result.pdf") reason = LastError().detail;
      };
      if (owner == kNobody) {
        EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusFailed);
        EXPECT_THAT(reason, HasSubstr("passes a link of another user's"));
        EXPECT_FALSE(fs::exists("elsewhere/result.pdf"));
      } else {
        // The caller's own link is taken, as the caller's own folders are.
        EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
        EXPECT_TRUE(IsSoundPdf("elsewhere/result.pdf"));
      }
      // The iterator does not descend through the link drop/sub, but elsewhere lies under the
      // current folder too and is walked by its own name. Drafts left on either side of the link
      // are thus found.
      for (const auto& left : fs::recursive_directory_iterator(".")) {
        EXPECT_FALSE(left.path().filename().string().starts_with("ravelo-")) << left.path();
      }
      // Removes the link and not the folder it leads to; the next round needs a real folder to
      // swap again.
      fs::remove("drop/sub");
      fs::create_directory("drop/sub");
    }
  }
}

// The sources are intact here and only the result's folder has gone, so the detail has to name
// that folder, in every mode.
TEST_F(Jobs, AFolderThatGoesWhileItsResultIsMadeIsNamed) {
  for (const int mode : {kModeEachFile, kModeCombine, kModeLayers, kModePackage}) {
    SCOPED_TRACE(mode);
    host.settings.Mode = mode;
    host.destination = [](const std::string&) { return "out/all.pdf"; };
    // The hook deleted the folder in the round before.
    std::filesystem::create_directory("out");
    std::string reason;
    host.on_event = [&](const std::string& event) {
      if (event == "Finishing out/all.pdf") std::filesystem::remove_all("out");
      if (event == "Could not finish out/all.pdf") reason = LastError().detail;
    };
    EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusFailed);
    EXPECT_EQ(reason, "the folder out/ is gone");
  }
}

TEST_F(Jobs, WhatASetLacksIsSaidOnceAndCostsNoResult) {
  // Both settings point to files that do not exist. Each lack is told once, during a.pdf, and is
  // not repeated for b.pdf; the status stays 0 because both results are made.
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

// However early a step fails, the host has heard that it began.
TEST_F(Jobs, EveryFailureFollowsTheStartOfItsStep) {
  Write("a.txt", "words");
  const std::vector<std::string> ending = {"The job ended with errors", "end -1"};
  // Each case gives the events up to its failure; the two closing lines are the same for all and
  // are appended in the loop.
  const struct {
    const char* source;
    const char* destination;
    std::vector<std::string> events;
  } cases[] = {
      // The text recognition needs a copy that opens.
      {"bad.pdf", "out/bad.pdf", {"Finishing out/bad.pdf", "Could not finish out/bad.pdf"}},
      {"a.txt",
       "a.txt",
       {"Converting a.txt", "Could not convert a.txt", "progress 3 0", "report a.txt -1"}},
      // The set's security list is missing.
      {"a.txt",
       "out/a.pdf",
       {"Converting a.txt", "Finishing out/a.pdf", "Could not finish out/a.pdf",
        "report a.txt -1"}},
  };
  // Holds for all the cases, as each host copies these settings. It makes bad.pdf fail already at
  // the recognition, and still "Finishing" has to come first.
  host.settings.SetData.Searchable = 1;
  for (const auto& [source, destination, events] : cases) {
    SCOPED_TRACE(destination);
    // A new host for each case, so that its list of events starts empty.
    RecordingHost own;
    own.settings = host.settings;
    if (std::string(destination) == "out/a.pdf") {
      CopyToField(own.settings.SetData.SecurityIni, u"moved.ini");
      own.settings.SetData.SecuritySection = 1;
    }
    own.destination = [to = std::string(destination)](const std::string&) { return to; };
    std::vector<std::string> expected = events;
    expected.insert(expected.end(), ending.begin(), ending.end());
    EXPECT_EQ(own.Run({source}), kStatusFailed);
    EXPECT_EQ(own.events(), expected);
  }
  // One case named a.txt as its own destination, and its failure must not have touched the words.
  EXPECT_EQ(Read("a.txt"), "words");
}

TEST_F(Jobs, NothingToDoIsSuccessButBadSettingsAreNot) {
  // Without settings an empty job still ends with 0, whereas the same host with one source fails.
  host.gives_settings = false;
  EXPECT_EQ(host.Run({}), kStatusDone);
  EXPECT_THAT(host.events(), ElementsAre("end 0"));
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);

  host.gives_settings = true;
  // An empty destination passes the source over: the job is done and nothing appears in out.
  host.destination = [](const std::string&) { return ""; };
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusDone);
  // None of the modes used elsewhere here, and refused even though the destination is still empty.
  host.settings.Mode = 7;
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusFailed);
  EXPECT_THAT(List("out"), IsEmpty());
}

// A host that does not check the user's folders first gets no result from one that another user
// could change.
TEST_F(Jobs, NothingIsKeptInAFolderThatOthersMayWriteTo) {
  const std::filesystem::path state = std::getenv("RAVELO_HOME") + std::string("/state");
  // A first run succeeds while the folder is private, which shows that the later refusal comes
  // from the permissions alone.
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusDone);
  std::filesystem::permissions(state, std::filesystem::perms::all);
  std::vector<std::string> failures;
  host.on_event = [&](const std::string& event) {
    // The detail is fetched during the callback, together with the event that it explains.
    if (event.starts_with("The job")) failures.push_back(event + ": " + RaveloLastErrorDetail());
  };
  EXPECT_EQ(host.Run({"b.pdf"}), kStatusFailed);
  EXPECT_THAT(failures, ElementsAre("The job ended with errors: others may write to the folder \"" +
                                    state.native() + "\", so nothing is kept there"));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
  std::filesystem::permissions(state, std::filesystem::perms::owner_all);
}

TEST_F(Jobs, CancellingKeepsWhatIsFinished) {
  // Turns true as soon as the first result exists, so the cancellation falls between the two
  // sources: a.pdf is kept and reported, and b.pdf never gets a "Finishing".
  host.is_cancelled = [] { return Exists("out/a.pdf"); };
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusCancelled);
  EXPECT_THAT(host.events(),
              ElementsAre("Finishing out/a.pdf", "Finished out/a.pdf", "done out/a.pdf",
                          "Cancelling the job", "The job was cancelled", "progress 4 0", "end 1"));
}

TEST_F(Jobs, PasswordsAreAskedForByTheSourcesNameUntilOneFits) {
  // The user password opens the file but forbids printing; the owner password lifts that.
  RunProgram({"qpdf", "--encrypt", "user", "owner", "256", "--print=none", "--", "a.pdf", "c.pdf"});
  // Tried in this order: "wrong" is refused, "user" is refused too although it opens the file, and
  // "owner" fits. That makes three questions and two refusals, all between "Finishing" and
  // "Finished".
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
  // Static because the callbacks are plain function pointers: a lambda that captures cannot become
  // one, but it may use a static without capturing it.
  static std::vector<std::u16string> heard;
  const BatchJobParamsEx ex = host.Params();
  // Filled by position, so the order has to match the record's fields. These eight still lead to
  // the recording host; the two set below write to heard.
  BatchJobParams params{ex.context,        ex.pfnRunInThread, ex.pfnJobState,    ex.pfnGetSettings,
                        ex.pfnGetDestPath, ex.pfnGetPassword, ex.pfnIsCancelled, ex.pfnOnFileDone};
  params.pfnOnMessage = [](const char16_t* text, void*) { heard.emplace_back(text); };
  // The end callback is not set yet, and without it no job is created.
  EXPECT_EQ(batch.CreateJob(&params), nullptr);
  params.pfnOnJobEnd = [](void*) { heard.emplace_back(u"end"); };

  BatchJob* job = batch.CreateJob(&params);
  batch.AddFile(job, u"a.pdf");
  EXPECT_TRUE(batch.StartJob(job));
  batch.DestroyJob(job);
  EXPECT_THAT(heard, ElementsAre(u"Finishing out/a.pdf", u"Finished out/a.pdf", u"The job is done",
                                 u"end"));
}

// Checked ahead or not, a JPEG is judged as it is when its turn comes.
TEST_F(Jobs, ThreadsThatCheckJpegsAheadJudgeEachAsItIsWhenItsTurnComes) {
  // The fixed seed gives the same picture on every run.
  ASSERT_EQ(RunProgram({"convert", "-size", "300x200", "-seed", "1", "plasma:", "a.jpg"}).status,
            0);
  const std::string sound = Read("a.jpg");
  // The first third keeps the start of the JPEG and loses the rest of its picture data.
  const std::string cut = sound.substr(0, sound.size() / 3);
  for (const char* name : {"b.jpg", "c.jpg", "d.jpg"}) Write(name, sound);
  Write("cut.jpg", cut);
  // Made after d.jpg is written and before the job starts, so the first close it sees comes from
  // the job.
  const ReadWatch read_ahead("d.jpg");
  std::vector<std::string> failures;
  host.threaded = true;
  host.on_event = [&](const std::string& event) {
    if (event == "Converting c.jpg") {
      // While c.jpg is converted, d.jpg should already have been read and found sound. It is cut
      // only then, so an early verdict kept without another look would let the damaged file
      // through. If nothing is read ahead, the wait runs out and d.jpg is still cut before its
      // turn.
      read_ahead.Wait();
      Write("d.jpg", cut);
    }
    if (event.starts_with("Could not")) failures.push_back(event + ": " + RaveloLastErrorDetail());
  };

  EXPECT_EQ(host.Run({"a.jpg", "cut.jpg", "b.jpg", "c.jpg", "d.jpg"}), kStatusFailed);
  EXPECT_THAT(failures,
              ElementsAre("Could not convert cut.jpg: the JPEG image is cut off or damaged",
                          "Could not convert d.jpg: the JPEG image is cut off or damaged"));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf", "b.pdf", "c.pdf"));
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

  // The hook needs the pointer, so the job is created first and started only once the hook is in
  // place.
  BatchJob* job = host.CreateJob({"b.pdf"});
  host.on_event = [&](const std::string& event) {
    if (event == "end 0") batch.DestroyJob(job);
  };
  EXPECT_TRUE(batch.StartJob(job));
  EXPECT_THAT(List("out"), ElementsAre("a.pdf", "b.pdf"));
}

TEST_F(Jobs, ThreadsMayDestroyTheirOwnJobs) {
  WorkerEnd worker;
  host.threaded = true;
  host.destroys_itself = true;
  host.on_event = [&](const std::string&) { worker.Note(); };
  EXPECT_TRUE(batch.StartJob(host.CreateJob({"a.pdf"})));
  // The job is gone and leaves no handle to join, so this wait must come before the result is read
  // and before worker and host go out of scope.
  worker.Wait();
  EXPECT_EQ(PdfText("out/a.pdf"), "first");
}

TEST_F(Jobs, ThreadsOfJobsThatNobodyHoldsAreWaitedForByTheRelease) {
  using namespace std::chrono_literals;
  WorkerEnd worker;
  host.threaded = true;
  host.destroys_itself = true;
  host.on_event = [&](const std::string&) {
    worker.Note();
    // Slows each callback, so that the run is still going when BatchRelease is called and the
    // release has something to wait for.
    std::this_thread::sleep_for(20ms);
  };
  EXPECT_TRUE(batch.StartJob(host.CreateJob({"a.pdf", "b.pdf"})));
  BatchRelease();
  EXPECT_THAT(host.events(), Contains("end 0"));
  // Keeps worker alive until the thread's farewell has counted down on its latch.
  worker.Wait();
}

TEST_F(Jobs, ThreadsStillAskTheHostAfterTheRunOfAJobThatItLetGoOf) {
  using namespace std::chrono_literals;
  host.threaded = true;
  host.destroys_itself = true;  // An answer that must not destroy the job a second time.
  std::latch released(1);
  // Holds the worker at its question about cancelling, so that DestroyJob is called while the run
  // is under way.
  host.is_cancelled = [&] {
    released.wait();
    return false;
  };
  BatchJob* job = host.CreateJob({"a.pdf"});
  EXPECT_TRUE(batch.StartJob(job));
  // Has to be a thread of its own: the test's thread is inside DestroyJob, waiting for a worker
  // that cannot go on before the latch opens. Declared after the latch, it is joined before the
  // latch is destroyed.
  const std::jthread release([&] {
    std::this_thread::sleep_for(100ms);
    released.count_down();
  });
  batch.DestroyJob(job);
  // One question before the run and one after it. The second is still put to the host although
  // DestroyJob was already called.
  EXPECT_EQ(host.job_state_calls(), 2);
  EXPECT_THAT(host.events(), Contains("end 0"));
}

// The rest of the run goes on without the host: the source in hand is finished, the next is not
// begun, and the drafts are cleared away (which the fixture checks).
TEST_F(Jobs, NeitherThreadsNorInlineRunsCallAHostBackThatDestroyedTheirJob) {
  for (const bool threaded : {false, true}) {
    for (const std::string at : {"job state", "Finishing out/a.pdf", "done out/a.pdf"}) {
      SCOPED_TRACE(testing::Message() << at << (threaded ? ", threaded" : ""));
      // Clears the results of the round before, so that the files checked below come from this
      // run.
      std::filesystem::remove_all("out");
      RecordingHost own;
      WorkerEnd worker;
      own.threaded = threaded;
      BatchJob* job = own.CreateJob({"a.pdf", "b.pdf"});
      const auto destroy = [&](const std::string& event) {
        if (threaded) worker.Note();
        if (event == at) batch.DestroyJob(job);
      };
      own.on_event = destroy;
      own.on_job_state = [&] { destroy("job state"); };

      // The state is asked before anything runs, so destroying the job there makes StartJob return
      // 0 and no event follows. At the other two moments the run has begun and StartJob returns 1.
      const bool before_run = at == "job state";
      EXPECT_EQ(batch.StartJob(job), before_run ? 0 : 1);
      if (threaded && !before_run) worker.Wait();
      // Only the question before the run; the one that would follow it must not reach a host that
      // has let go.
      EXPECT_EQ(own.job_state_calls(), 1);
      if (before_run) {
        EXPECT_THAT(own.events(), IsEmpty());
        continue;
      }
      // The event in which the job was destroyed is the last one heard. Destroyed at "Finishing
      // out/a.pdf", for example, the host hears no "Finished", yet a.pdf is complete.
      EXPECT_EQ(own.events().back(), at);
      EXPECT_EQ(PdfText("out/a.pdf"), "first");
      EXPECT_FALSE(Exists("out/b.pdf"));
    }
  }
}

}  // namespace
}  // namespace ravelo::test
