// A print job carries one source through the driver. It belongs to the thread that created it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/last_error.h"
#include "printing/driver_converter.h"
#include "printing/monitor.h"
#include "printing/redirection.h"

namespace ravelo {

// How far the driver has come with the document.
enum class DocumentState { kNotStarted, kStarted, kFinished, kAborted };

struct CPrintJob {
  CDriverConverter& converter;
  const std::u16string source;
  const std::u16string destination;
  const DriverEventTable events;
  uint32_t id = 0;
  QueueTurn queue_turn;
  Event cancelled;

  // The rest is set anew by each run.
  std::u16string printed_file;  // The source, or its local copy.
  DriverIniFiles given_ini_files;
  DriverIniFiles ini_files;    // Those given, completed for the driver.
  EventHold set_default_hold;  // Until the driver has started the document.
  EventHold write_ini_hold;    // Until its settings are restored.
  // Why documents cannot be printed in this run, though images can be converted; no code when they
  // can be.
  Error driver_unready;
  Redirection redirection;

  std::unique_ptr<CMonitor> monitor;
  std::atomic<DocumentState> document;
  Event start_doc_event;
  Event done_event;
  // Time-outs count from here, and not at all while the user is asked for a password.
  std::atomic<std::chrono::steady_clock::time_point> last_activity;
  std::atomic<bool> asking_for_password;

  std::thread print_thread;
  Error thread_result;
  Event thread_ended;
  Event thread_abandoned;  // Makes the print thread end the helper that it waits for.

  void NoteActivity() { last_activity = std::chrono::steady_clock::now(); }

  // Calls a procedure of the event table, if it has that one. That may call the host, so it is
  // never done while the job holds the driver, for which other jobs and processes wait; while it
  // holds a turn that other converters wait for, the call is kept for ReleasePrintJob to make.
  void Report(auto DriverEventTable::*procedure, auto... arguments) {
    const auto procedure_in_table = events.*procedure;
    if (!procedure_in_table) return;
    const auto call = [this, procedure_in_table, arguments...] {
      procedure_in_table(events.context, arguments...);
    };
    {
      const std::lock_guard lock(reports_mutex);
      if (queue_turn.among_converters.IsHeld()) return kept_reports.push_back(call);
    }
    call();
  }
  std::mutex reports_mutex;
  std::vector<std::function<void()>> kept_reports;
};

// Takes the job out of its converter's list and its queue, then makes the reports that were kept.
void ReleasePrintJob(CPrintJob* job);

struct PrintJobReleaser {
  void operator()(CPrintJob* job) const { ReleasePrintJob(job); }
};
using PrintJobGuard = std::unique_ptr<CPrintJob, PrintJobReleaser>;

// Waits for the source's application queue. Null, with the last error set, on failure.
PrintJobGuard CreatePrintJob(CDriverConverter& converter, const std::u16string& source,
                             const std::u16string& destination, const DriverEventTable* events);

// One try. On every way out the driver has its settings and both its events back, and nothing is
// printing any more. Failure sets the last error; a cancelled run is no failure.
bool RunPrintJob(CPrintJob& job, const DriverIniFiles& ini_files);

// Lets other jobs at the driver: gives back its settings and both events. Only the first call of a
// run does anything. Safe in a signal handler.
void ReleaseDriver(CPrintJob& job);

// Before the document has started, gives back the job's turns, at the driver and in its queue, so
// that nobody waits for them while the host is asked something.
void GiveTurnsBack(CPrintJob& job);

// Then waits for them again, and points the driver at the job's settings once more. Failure sets
// the last error.
bool TakeTurnsBack(CPrintJob& job);

}  // namespace ravelo
