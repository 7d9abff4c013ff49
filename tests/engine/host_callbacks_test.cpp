// What a host may do in its callbacks, and what it may hand in, threaded and inline.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/text.h"
#include "ravelo/errors.h"
#include "ravelo/pdf_host.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The limit for each Watchdog, not for a whole test.
constexpr auto kMostWait = 30s;

// A hang would stop the whole suite, so it ends the test's process instead.
class Watchdog {
 public:
  // Keeps the pointer and not a copy of the text, so pass a string literal. The guard lasts until
  // the end of the enclosing scope.
  explicit Watchdog(const char* what) : what_(what) {
    // Started in the body, when ended_ already exists for the thread to wait on.
    thread_ = std::thread([this] {
      if (ended_.get_future().wait_for(kMostWait) == std::future_status::ready) return;
      std::fprintf(stderr, "Failure: %s did not end\n", what_);
      // Leaves without running destructors or exit handlers, which might wait for the very thread
      // that hangs.
      std::_Exit(1);
    });
  }
  ~Watchdog() {
    // The value must be set before the join; otherwise the join would wait out the limit and the
    // thread would end the process.
    ended_.set_value();
    thread_.join();
  }

 private:
  const char* what_;
  std::promise<void> ended_;
  std::thread thread_;
};

std::string LastErrorDetail() { return RaveloLastErrorDetail(); }

// Gives each test a PDF with the text "first" and two images of the same content, and checks at
// the end that no temporary files are left behind.
class ThreadsAndInlineRuns : public Sandbox {
 protected:
  ThreadsAndInlineRuns() {
    Write("a.pdf", SamplePdf({"first"}));
    EXPECT_EQ(RunProgram({"convert", "-size", "120x80", "plasma:", "a.jpg"}).status, 0);
    Write("b.jpg", Read("a.jpg"));
  }
  ~ThreadsAndInlineRuns() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  const BatchInterface& batch = RecordingHost::Batch();
};

// The host takes its time over the first callback of an image, which needs no printer; neither a
// command nor another job of the same user waits for it meanwhile.
TEST_F(ThreadsAndInlineRuns, ASlowCallbackKeepsNoOtherProcessOrJobWaiting) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    RecordingHost slow, other;
    slow.threaded = threaded;
    other.threaded = true;
    // A name of its own keeps this result apart from that of the slow job, out/a.pdf.
    other.destination = [](const std::string&) { return "out/other.pdf"; };
    BatchJob* second = other.CreateJob({"b.jpg"});
    std::string command_errors;
    bool first = true;
    slow.on_event = [&](const std::string& event) {
      // std::exchange clears the flag on the first progress event, so the command and the second
      // job start once, however many events follow.
      if (!event.starts_with("progress") || !std::exchange(first, false)) return;
      const Watchdog watchdog("a second process beside a slow callback");
      // The second round writes to the same place as the first, hence the overwriting.
      const Outcome command = Ravelo({"convert", "b.jpg", "-o", "command", "--overwrite"});
      // Kept so that the page count check below can show why the command made no file.
      command_errors = command.err;
      EXPECT_EQ(command.status, 0) << command;
      // It was started while this job waits for nothing, and it is destroyed while it may.
      EXPECT_TRUE(batch.StartJob(second));
      batch.DestroyJob(second);
    };
    const Watchdog watchdog("the slow job");
    EXPECT_EQ(slow.Run({"a.jpg"}), kStatusDone);
    EXPECT_EQ(PageCount("command/b.pdf"), 1) << command_errors;
    EXPECT_THAT(other.events(), Contains("end 0"));
    EXPECT_EQ(PageCount("out/a.pdf"), 1);
  }
}

// The inline start of another job from a callback, or of the job itself, meets no lock either.
TEST_F(ThreadsAndInlineRuns, AJobRunsOnceAtATime) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    RecordingHost host, other;
    host.threaded = threaded;
    other.destination = [](const std::string&) { return "out/other.pdf"; };
    BatchJob* job = host.CreateJob({"a.jpg"});
    BatchJob* second = other.CreateJob({"b.jpg"});
    std::vector<std::string> refusals;
    // Only refused starts are noted, with the detail read at once, before another call can replace
    // it.
    const auto refused = [&](bool started) {
      if (!started) refusals.push_back(LastErrorDetail());
    };
    // Tries to start the job from its own state callback, which runs twice in this test.
    host.on_job_state = [&] { refused(batch.StartJob(job)); };
    host.on_event = [&](const std::string& event) {
      // Acts on a single event, so each refusal below is noted once.
      if (event != "progress 0 0") return;
      refused(batch.StartJob(job));
      batch.AddFile(job, u"a.pdf");
      refusals.push_back(LastErrorDetail());
      BatchInitial(GetCoreTable());
      refusals.push_back(LastErrorDetail());
      EXPECT_TRUE(batch.StartJob(second));  // Inline, so it ends within the call.
    };
    const Watchdog watchdog("a start from within");
    EXPECT_TRUE(batch.StartJob(job));
    // The lists below are read after this call, because a threaded run may still be going on when
    // StartJob returns.
    batch.DestroyJob(job);
    batch.DestroyJob(second);

    // In order: the start from the first state callback; the start, the added file and the new
    // binding from the progress event; then the start from the second state callback.
    EXPECT_THAT(refusals, ElementsAre("the job is running already", "the job is running already",
                                      HasSubstr("the job is running, and its sources are fixed"),
                                      HasSubstr("jobs are running"), "the job is running already"));
    EXPECT_EQ(std::ranges::count(host.events(), "end 0"), 1);
    EXPECT_THAT(other.events(), Contains("end 0"));
    EXPECT_THAT(List("out"), ElementsAre("a.pdf", "other.pdf"));
    // Each round must find only its own results in the listing.
    std::filesystem::remove_all("out");
    EXPECT_EQ(host.job_state_calls(), 2);
  }
}

// A run that has ended may be followed by another, also of the sources added meanwhile.
TEST_F(ThreadsAndInlineRuns, AJobThatHasEndedMayRunAgain) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    std::filesystem::remove_all("out");
    RecordingHost host;
    host.threaded = threaded;
    BatchJob* job = host.CreateJob({"a.jpg"});
    EXPECT_TRUE(batch.StartJob(job));
    if (threaded) BatchRelease();  // Waits for the worker.
    // The earlier source stays in the job, so the second run converts both a.jpg and a.pdf.
    batch.AddFile(job, u"a.pdf");
    EXPECT_EQ(RaveloLastErrorCode(), 0u) << LastErrorDetail();
    EXPECT_TRUE(batch.StartJob(job));
    batch.DestroyJob(job);
    EXPECT_THAT(List("out"), ElementsAre("a.pdf"));
    EXPECT_EQ(std::ranges::count(host.events(), "end 0"), 2);
    // One result from the first run and two from the second. All three have the same path, so the
    // folder lists one file.
    EXPECT_EQ(std::ranges::count(host.events(), "done out/a.pdf"), 3);
  }
}

// A name that no file can have as it stands fails its source, and is never made into another.
TEST_F(ThreadsAndInlineRuns, AnOddDestinationFailsItsSourceWithAReason) {
  // At kMaxPath units the name fills a buffer of that size and leaves no place for the closing
  // zero.
  const std::u16string unterminated(kMaxPath, u'x');
  // A surrogate without its partner is not valid UTF-16, so neither of the first two names has a
  // proper UTF-8 form.
  const struct {
    const char* name;
    std::u16string destination;
  } cases[] = {{"high surrogate", u"out/odd_\xD801.pdf"},
               {"low surrogate", u"out/odd_\xDFFF.pdf"},
               {"no terminator", unterminated}};
  for (const bool threaded : {false, true}) {
    for (const auto& [name, destination] : cases) {
      // The last one makes one result of both.
      for (const std::vector<std::string>& sources :
           {std::vector<std::string>{"a.jpg"}, {"a.pdf"}, {"a.jpg", "a.pdf"}}) {
        SCOPED_TRACE(testing::Message() << name << ", " << sources.size() << " " << sources[0]
                                        << (threaded ? ", threaded" : ""));
        RecordingHost host;
        host.threaded = threaded;
        // Two sources are combined, so they too have one destination and must give a single
        // reason.
        if (sources.size() > 1) host.settings.Mode = kModeCombine;
        std::vector<std::string> reasons;
        // The detail is read within the event that reports the failure, as later calls may change
        // it.
        host.on_event = [&](const std::string& event) {
          if (event.starts_with("Could not")) reasons.push_back(LastErrorDetail());
        };
        const BatchJobParamsEx record = host.Params();
        BatchJobParamsEx params = record;
        // The callback is a plain function pointer and its lambda cannot capture, so the answer is
        // static. It is assigned separately because a static is initialised only once, while each
        // round needs its own name.
        static std::u16string answer;
        answer = destination;
        params.pfnGetDestPath = [](char16_t* path, int capacity, const char16_t*, void*) {
          // Copies at most capacity units and adds the zero only if there is room, so the long
          // name arrives without one.
          std::ranges::copy(answer.substr(0, capacity), path);
          if (answer.size() < static_cast<size_t>(capacity)) path[answer.size()] = 0;
        };
        BatchJob* job = batch.CreateJobEx(&params);
        for (const std::string& source : sources) batch.AddFile(job, Utf8ToWide(source).c_str());
        EXPECT_TRUE(batch.StartJob(job));
        batch.DestroyJob(job);

        EXPECT_THAT(reasons, ElementsAre(HasSubstr("the host's destination path")));
        EXPECT_THAT(host.events(), Not(Contains(HasSubstr("done"))));
        EXPECT_EQ(host.events().back(), "end -1");
        // Nothing may appear under a shortened or repaired name either.
        EXPECT_THAT(List("out"), IsEmpty());
      }
    }
  }
}

TEST_F(ThreadsAndInlineRuns, AnOddSourceIsRefused) {
  RecordingHost host;
  BatchJob* job = host.CreateJob({});
  batch.AddFile(job, u"a\xD801.pdf");
  EXPECT_EQ(RaveloLastErrorCode(), 87u);  // An invalid argument.
  EXPECT_THAT(LastErrorDetail(), HasSubstr("no file name keeps"));
  // The refused source was not added, so the job runs with no sources and ends with success.
  EXPECT_TRUE(batch.StartJob(job));
  batch.DestroyJob(job);
  EXPECT_THAT(host.events(), ElementsAre("end 0"));
}

// A source is reported once it has come to its end, here a destination that cannot be made.
TEST_F(ThreadsAndInlineRuns, ASourceIsReportedAsItEnded) {
  RecordingHost host;
  host.destination = [](const std::string&) { return "nowhere/a.pdf"; };
  EXPECT_EQ(host.Run({"a.jpg"}), kStatusFailed);
  // The report carries -1 although "Converted a.jpg" came earlier: it waits for the finishing of
  // the result, which fails here.
  EXPECT_THAT(host.events(),
              ElementsAre("Converting a.jpg", "progress 0 0", "progress 2 0", "Converted a.jpg",
                          "Finishing nowhere/a.pdf", "Could not finish nowhere/a.pdf",
                          "report a.jpg -1", "The job ended with errors", "end -1"));
}

// A host that keeps giving a wrong password is asked whether to cancel between its answers, and is
// not asked for ever.
TEST_F(ThreadsAndInlineRuns, AWrongPasswordIsNotAskedForEver) {
  // The file opens with "user" or "owner", so the answer "wrong" never fits.
  RunProgram({"qpdf", "--encrypt", "user", "owner", "256", "--", "a.pdf", "c.pdf"});
  for (const bool threaded : {false, true}) {
    for (const bool cancels : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << (cancels ? "cancels" : "keeps on") << (threaded ? ", threaded" : ""));
      std::filesystem::remove_all("out");
      RecordingHost host;
      host.threaded = threaded;
      // Far more answers than the limit of 100, so it is the limit that ends the asking and not a
      // lack of answers.
      host.passwords.assign(1000, "wrong");
      // Atomic, because a threaded job may poll from its own thread.
      std::atomic<int> polls = 0;
      // The count rises to 1, 2 and 3 with the answer no, and the fourth poll says yes; by then
      // three passwords have been asked for.
      host.is_cancelled = [&] { return cancels && ++polls > 3; };
      const Watchdog watchdog("a wrong password");
      // The second source shows the difference: a.pdf is still converted after c.pdf is given up,
      // though the job counts as failed, while a cancelled job leaves it out.
      EXPECT_EQ(host.Run({"c.pdf", "a.pdf"}), cancels ? kStatusCancelled : kStatusFailed);
      const std::vector<std::string> events = host.events();
      EXPECT_EQ(std::ranges::count(events, "password c.pdf"), cancels ? 3 : 100);
      if (cancels) {
        EXPECT_THAT(events, Contains("The job was cancelled"));
        EXPECT_FALSE(Exists("out/a.pdf"));
      } else {
        EXPECT_THAT(events, Contains("Gave c.pdf up after 100 passwords that did not fit"));
        EXPECT_THAT(events, Contains("Could not finish out/c.pdf"));
        EXPECT_EQ(PdfText("out/a.pdf"), "first");
      }
    }
  }
}

// Whichever callback throws, the job fails as with any other failure, and the process goes on.
TEST_F(ThreadsAndInlineRuns, AnExceptionFromAnyCallbackFailsTheJob) {
  enum Thrower { kJobState, kRunInThread, kJobEnd, kMessage };
  // The callbacks below are lambdas without captures, so what they share with the test is static
  // and set anew in each round.
  static Thrower thrower;
  static int job_state_calls;
  for (const bool threaded : {false, true}) {
    for (const Thrower each : {kJobState, kRunInThread, kJobEnd, kMessage}) {
      SCOPED_TRACE(testing::Message() << each << (threaded ? ", threaded" : ""));
      thrower = each;
      job_state_calls = 0;
      RecordingHost host;
      BatchJobParamsEx params = host.Params();
      params.pfnJobState = [](void*) {
        // Only the first call throws; later ones return false as in the other rounds.
        if (thrower == kJobState && job_state_calls++ == 0) throw std::runtime_error("state");
        return false;
      };
      static bool in_thread;
      in_thread = threaded;
      params.pfnRunInThread = [](void*) {
        // Not a std::exception, so it has no message, and the detail can only speak of an unknown
        // kind.
        if (thrower == kRunInThread) throw 7;
        return in_thread;
      };
      static std::promise<int>* ended;
      // A promise takes its value once, so each round makes a new one and points the static at it.
      std::promise<int> end;
      ended = &end;
      params.pfnOnJobEndEx = [](int status, void*) {
        // The status is handed over before the throw, or the wait below would never end in that
        // round.
        ended->set_value(status);
        if (thrower == kJobEnd) throw std::runtime_error("end");
      };
      params.pfnOnReport = [](const char16_t* text, const char16_t*, int, void*) {
        // Reports that carry no text pass without a throw.
        if (thrower == kMessage && text) throw std::runtime_error("message");
      };
      BatchJob* job = batch.CreateJobEx(&params);
      batch.AddFile(job, u"a.pdf");
      // The first two callbacks throw while StartJob is still deciding, so it returns 0 and leaves
      // the detail. The other two throw once the run is under way, so it returns 1 and the status
      // comes through the job end callback.
      const bool before_run = each == kJobState || each == kRunInThread;
      EXPECT_EQ(batch.StartJob(job), before_run ? 0 : 1);
      if (before_run) {
        EXPECT_THAT(LastErrorDetail(), HasSubstr(each == kJobState ? "state" : "unknown kind"));
      } else {
        // Waits for a threaded run. An exception from the end callback comes too late to change
        // the status, which stays kStatusDone.
        EXPECT_EQ(end.get_future().get(), each == kJobEnd ? kStatusDone : kStatusFailed);
      }
      batch.DestroyJob(job);
      // Only the job that fails in its end callback has finished its result by then.
      EXPECT_EQ(Exists("out/a.pdf"), each == kJobEnd);
      std::filesystem::remove_all("out");
    }
  }
}

}  // namespace
}  // namespace ravelo::test
