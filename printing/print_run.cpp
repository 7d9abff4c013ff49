#include "printing/print_run.h"

#include "printing/file_kinds.h"
#include "printing/print_job.h"
#include "printing/print_methods.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

using namespace std::chrono_literals;

constexpr Duration kDriverGrace = 10ms;
constexpr Duration kThreadGrace = 200ms;
// A document that may take longer than the time-out without a page is still given up after that
// many of them: as long as a Word document that is tried again takes in all.
constexpr int kMostTimeOuts = 4;

enum class Waited { kSignalled, kTimedOut, kCancelled };

// Serves the job's monitor while it waits. Each page that the driver starts renews the time-out.
Waited WaitWithMessagePump(CPrintJob& job, const Event& event, Duration timeout) {
  enum : size_t { kCancel, kEvent, kMessage };
  const auto remaining = [&] {
    const auto idle = std::chrono::steady_clock::now() - job.last_activity.load();
    return std::chrono::ceil<Duration>(timeout - idle);
  };
  job.NoteActivity();
  do {
    const auto ready = WaitForAny(
        {job.cancelled.descriptor(), event.descriptor(), job.monitor->descriptor()}, remaining());
    if (ready == kCancel) return Waited::kCancelled;
    if (ready == kMessage) job.monitor->DispatchMessages();
    if (event.IsSet()) return Waited::kSignalled;
    if (job.asking_for_password) job.NoteActivity();
  } while (remaining() > kNoWait);
  return Waited::kTimedOut;
}

// Spreadsheets, and Word documents that go through the add-in, may take long before their first
// page.
bool MayPrintLong(const CPrintJob& job) {
  return IsExcelFile(job.printed_file) ||
         (IsWordFile(job.printed_file) && job.converter.office_options.IsOn());
}

// Ends when the driver is done with the document or the print thread has failed.
Waited WaitForPrinting(CPrintJob& job) {
  const Duration timeout = job.converter.timeout;
  Waited waited = WaitWithMessagePump(job, job.thread_ended, timeout);
  for (int time_outs = 1; waited == Waited::kTimedOut; ++time_outs) {
    waited = WaitWithMessagePump(job, job.done_event, kDriverGrace);
    if (waited != Waited::kTimedOut || !MayPrintLong(job) || time_outs == kMostTimeOuts) {
      return waited;
    }
    waited = WaitWithMessagePump(job, job.thread_ended, timeout);
  }
  if (waited == Waited::kCancelled) return waited;
  job.print_thread.join();
  if (job.thread_result.code != 0) return Waited::kSignalled;
  return WaitWithMessagePump(job, job.done_event, timeout);
}

}  // namespace

bool RunPrintThread(CPrintJob& job) {
  if (!job.converter.driver_installed) return Fail(DRIVER_E_NOT_INSTALLED);
  if (job.driver_unready.code != 0) return Fail(DRIVER_E_PRINT_FAILED, job.driver_unready.detail);

  job.print_thread = std::thread([&job] {
    job.thread_result = PrintThreadProc(job);
    job.thread_ended.Set();
  });
  const Waited waited = WaitForPrinting(job);
  if (waited == Waited::kCancelled) return true;
  if (waited == Waited::kTimedOut) return Fail(DRIVER_E_TIMEOUT);
  if (!job.print_thread.joinable() && job.thread_result.code != 0) return Fail(job.thread_result);
  return job.document == DocumentState::kFinished ||
         Fail(DRIVER_E_PRINT_FAILED, "the printer driver gave the document up");
}

void EndPrintThread(CPrintJob& job) {
  if (!job.print_thread.joinable()) return;
  if (!WaitForAny({job.thread_ended.descriptor()}, kThreadGrace)) job.thread_abandoned.Set();
  job.print_thread.join();
}

}  // namespace ravelo
