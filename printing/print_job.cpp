#include "printing/print_job.h"

#include "platform/scoped_path.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "printing/image_road.h"
#include "printing/local_copy.h"
#include "printing/print_run.h"
#include "printing/replaced_printer.h"
#include "printing/text_monitors.h"
#include "printing/window_monitor.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

std::unique_ptr<CMonitor> MakeMonitor(CPrintJob& job) {
  switch (job.converter.monitor_kind) {
    case MonitorKind::kPipe:
      return std::make_unique<CMonitorPipe>(job);
    case MonitorKind::kMailSlot:
      return std::make_unique<CMonitorMailSlot>(job);
    default:
      return std::make_unique<CMonitorWindow>(job);
  }
}

// Called with the set-default event held. Documents are printed to the default printer, so this
// fails, with the last error set, when the driver is not the default printer after it.
bool MakeDriverTheDefaultPrinter(CDriverConverter& converter) {
  const std::u16string driver = converter.print_setting->GetPrinterName();
  converter.made_driver_default = true;
  // The user's own printer, if a killed converter left the driver in its place.
  PutBackAbandonedPrinter(driver);
  const std::u16string current = GetDefaultPrinterName();
  if (EqualsIgnoreCase(current, driver)) return true;
  if (!converter.replaced_printer.Keep(current)) return false;
  if (SetDefaultPrinterName(driver)) return true;
  const LastErrorKeeper keeper;
  converter.replaced_printer.Forget();
  return false;
}

bool TakeDriver(CPrintJob& job) {
  if (!job.set_default_hold.Take(job.converter.set_default_event)) return false;
  job.driver_unready = MakeDriverTheDefaultPrinter(job.converter) ? Error{} : LastError();
  return job.write_ini_hold.Take(job.converter.write_ini_event);
}

// Ends a run however it is left.
class RunScope {
 public:
  explicit RunScope(CPrintJob& job) : job_(job) {
    job.document = DocumentState::kNotStarted;
    for (Event* event :
         {&job.start_doc_event, &job.done_event, &job.thread_ended, &job.thread_abandoned}) {
      event->Reset();
    }
  }

  // The application must be gone before the driver is released. Otherwise it might still start its
  // document with the next job's settings, and print it into that job's destination.
  ~RunScope() {
    job_.monitor->Stop();
    EndPrintThread(job_);
    ReleaseDriver(job_);
    // The caller must not be left thinking that a document is in progress.
    if (job_.document == DocumentState::kStarted) job_.Report(&DriverEventTable::Abort, job_.id);
  }

 private:
  CPrintJob& job_;
};

}  // namespace

PrintJobGuard CreatePrintJob(CDriverConverter& converter, const std::u16string& source,
                             const std::u16string& destination, const DriverEventTable* events) {
  const bool has_table = events && events->size == sizeof(DriverEventTable);
  PrintJobGuard job(
      new CPrintJob{converter, source, destination, has_table ? *events : DriverEventTable()});
  job->monitor = MakeMonitor(*job);
  {
    const std::lock_guard lock(converter.lock);
    job->id = ++converter.last_job_id;
    converter.jobs.push_back(job.get());
  }
  if (job->cancelled && job->start_doc_event && job->done_event && job->thread_ended &&
      job->thread_abandoned && converter.queues.EnterAppQueue(source, job->queue_turn)) {
    return job;
  }
  SetLastError(DRIVER_E_CREATE_EVENT, LastError().detail);
  return nullptr;
}

void ReleasePrintJob(CPrintJob* job) {
  {
    const std::lock_guard lock(job->converter.lock);
    std::erase(job->converter.jobs, job);
  }
  job->queue_turn.among_converters.Release();
  if (job->queue_turn.in_converter) job->queue_turn.in_converter.unlock();
  for (const auto& report : job->kept_reports) report();
  delete job;
}

bool RunPrintJob(CPrintJob& job, const DriverIniFiles& ini_files) {
  ScopedPath local_copy;
  if (IsUnsafeNetworkFile(job.source)) {
    local_copy = MakeLocalCopy(job.source);
    if (!local_copy) return Fail(DRIVER_E_LOCAL_COPY, LastError().detail);
  }
  job.printed_file = local_copy ? local_copy.path() : job.source;
  job.given_ini_files = ini_files;
  job.ini_files = ini_files;
  // An image needs no printer, so it keeps neither other jobs nor other processes waiting.
  if (const std::optional<bool> converted = ConvertImageDirect(job)) return *converted;

  const RunScope scope(job);
  if (!TakeDriver(job)) return Fail(DRIVER_E_CREATE_EVENT, LastError().detail);
  // A monitor that does not start leaves the run to its time-outs.
  job.monitor->Start();
  if (!WriteDriverSettings(job)) return Fail(DRIVER_E_PRINT_FAILED, LastError().detail);
  return RunPrintThread(job);
}

void GiveTurnsBack(CPrintJob& job) {
  ReleaseDriver(job);
  job.queue_turn.among_converters.Release();
}

// In the order of the first time, the queue before the driver, so that no two jobs wait for each
// other.
bool TakeTurnsBack(CPrintJob& job) {
  QueueTurn& turn = job.queue_turn;
  if (turn.shared_event && !turn.among_converters.Take(turn.shared_event)) {
    return Fail(DRIVER_E_CREATE_EVENT, LastError().detail);
  }
  job.ini_files = job.given_ini_files;
  if (!TakeDriver(job)) return Fail(DRIVER_E_CREATE_EVENT, LastError().detail);
  return WriteDriverSettings(job) || Fail(DRIVER_E_PRINT_FAILED, LastError().detail);
}

void ReleaseDriver(CPrintJob& job) {
  job.set_default_hold.Release();
  RestoreDriverSettings(job);
}

}  // namespace ravelo
