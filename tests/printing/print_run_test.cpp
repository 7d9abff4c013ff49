/*
 * Checks how one document is printed: through the component or the shell, with retries, password
 * requests, time-outs and cancelling. Each document holds a script with one line for each call of
 * the application, so a second line runs only if the converter tries again. The events show what
 * the host was told, and the .calls file which ways of printing were tried and in what order.
 */
#include <thread>

#include "platform/last_error.h"
#include "ravelo/errors.h"
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using PrintRun = Scripted;

// Long enough for the application to start on a busy machine.
constexpr Duration kShortTimeout = 1500ms;

TEST_F(PrintRun, SucceedsOnlyWhenTheDriverFinishes) {
  constexpr uint32_t kFailed = DRIVER_E_PRINT_FAILED;
  // In "answer 0\nfinish" the component takes the first line and answers without printing, then
  // the shell takes the second and finishes, hence PrintFile followed by print. Once "start" was
  // reported, a crash ends the job, and the host gets an abort that the script did not send.
  const struct {
    const char* document;
    const char* script;
    uint32_t code;
    const char* events;
    const char* calls;
  } cases[] = {
      {"a.doc", "finish", 0, "start finish", "PrintFileEx 0\n"},
      {"a.doc", "start start finish", 0, "start start finish", "PrintFileEx 0\n"},
      {"a.doc", "abort", kFailed, "abort", "PrintFileEx 0\n"},
      {"a.xlsx", "start abort finish", kFailed, "start abort finish", "PrintFile\n"},
      {"a.doc", "crash", kFailed, "", "PrintFileEx 0\n"},
      {"a.doc", "start page crash", kFailed, "start page0 abort", "PrintFileEx 0\n"},
      // Text goes to the shell alone.
      {"a.txt", "start finish", 0, "start finish", "print\n"},
      {"a.txt", "answer 1", kFailed, "", "print\n"},
      {"a.txt", "start crash", kFailed, "start abort", "print\n"},
      // The shell gets what the component is unable to print, as long as no document has started.
      {"a.odt", "answer 0\nfinish", 0, "start finish", "PrintFile\nprint\n"},
      {"a.odt", "crash\nfinish", 0, "start finish", "PrintFile\nprint\n"},
      {"a.odt", "answer -2\nfinish", kFailed, "", "PrintFile\n"},
      {"a.odt", "start crash\nfinish", kFailed, "start abort", "PrintFile\n"},
      // It would run out of memory again.
      {"a.odt", "exhaust\nfinish", kFailed, "", "PrintFile\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.document) + ": " + each.script);
    // None of these scripts prints a page of text, so the earlier result has to be left alone,
    // even by the runs that succeed.
    Write("out.pdf", "earlier");
    EXPECT_EQ(Print(each.document, each.script), each.code);
    EXPECT_EQ(events_, each.events);
    EXPECT_EQ(Read(each.document + std::string(".calls")), each.calls);
    EXPECT_EQ(Read("out.pdf"), "earlier");
    ExpectDriverAtRest();
  }
  Print("a.xlsx", "crash");
  EXPECT_EQ(LastError().detail, "the application crashed");
  Print("a.xlsx", "exhaust");
  EXPECT_EQ(LastError().detail, "the application ran out of memory");
}

TEST_F(PrintRun, AsksForPasswordsUntilOneFitsOrNoneComes) {
  // An empty password is an answer like any other and is refused; only an empty list means that
  // none comes. Every attempt opens the document anew, hence three calls.
  passwords_ = {"wrong", "", "sécret"};
  EXPECT_EQ(Print("a.doc", "password sécret print a"), 0);
  EXPECT_EQ(events_, "ask refused ask refused ask start page0 page1 finish");
  EXPECT_EQ(Read("a.doc.calls"), "PrintFileEx 0\nPrintFileEx 0\nPrintFileEx 0\n");

  passwords_ = {""};
  // The document still holds the script from above, so converting it again needs no new text.
  EXPECT_EQ(Convert("a.doc"), DRIVER_E_PASSWORD);
  EXPECT_EQ(events_, "ask refused ask");
}

TEST_F(PrintRun, PrintsAHangingWordDocumentFourTimes) {
  converter_->timeout = kShortTimeout;
  // Three attempts time out, one of them after its document has started, and the fourth prints. In
  // the next job all four hang, so its fifth line is not reached and the result still reads
  // "last".
  EXPECT_EQ(Print("a.doc", "hang\nstart hang\nhang\nprint last"), 0);
  EXPECT_EQ(PdfText("out.pdf", 1), "last");
  EXPECT_EQ(Print("a.doc", "hang\nhang\nhang\nhang\nprint late"), DRIVER_E_TIMEOUT);
  EXPECT_EQ(PdfText("out.pdf", 1), "last");
  ExpectDriverAtRest();
}

TEST_F(PrintRun, GivesUpOnOtherDocumentsAfterOneTimeOut) {
  converter_->timeout = kShortTimeout;
  // The second line would print, so a time-out here shows that this document got no second
  // attempt.
  EXPECT_EQ(Print("a.docm", "hang\nprint a"), DRIVER_E_TIMEOUT);
  EXPECT_EQ(Print("a.htm", "start page"), DRIVER_E_TIMEOUT);
  // A hanging shell command counts as a failure to print and not as a time-out.
  EXPECT_EQ(Print("a.txt", "hang"), DRIVER_E_PRINT_FAILED);
  EXPECT_FALSE(Exists("out.pdf"));
  ExpectDriverAtRest();
}

TEST_F(PrintRun, OutlastsTheTimeOutWhileThereIsReasonToWait) {
  converter_->timeout = kShortTimeout;
  // The pauses add up to 1800 ms, more than the limit of 1500, but none of them alone exceeds it:
  // each sign of progress starts the wait afresh.
  EXPECT_EQ(Print("a.htm", "start sleep 600 page sleep 600 page sleep 600 finish"), 0);
  EXPECT_EQ(Print("a.xlsx", "sleep 2000 print slow"), 0);
  // The document is finished before the application hangs, so the job has already succeeded.
  EXPECT_EQ(Print("a.htm", "print done hang"), 0);
  // Though not for ever.
  EXPECT_EQ(Print("a.xlsx", "hang"), DRIVER_E_TIMEOUT);
  ExpectDriverAtRest();

  passwords_ = {"secret"};
  on_event_ = [](const std::string& event) {
    // The host takes 2000 ms to answer, longer than the time-out, and that time must not count
    // against the document.
    if (event == "ask") std::this_thread::sleep_for(kShortTimeout + 500ms);
  };
  EXPECT_EQ(Print("a.htm", "password secret print a"), 0);
}

TEST_F(PrintRun, IsCancelledFromOtherThreads) {
  const std::jthread canceller([&] {
    // The calls file appears once the application has been asked to print, so the cancelling hits
    // a job that is under way. Such a job returns 0 but leaves no result.
    AwaitCall("a.xlsx");
    CancelDriverJob(*converter_, 2);
  });
  EXPECT_EQ(Print("a.xlsx", "hang"), 0);
  EXPECT_FALSE(Exists("out.pdf"));
  ExpectDriverAtRest();
}

}  // namespace
}  // namespace ravelo::test
