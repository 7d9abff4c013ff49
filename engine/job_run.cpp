#include "engine/job_run.h"

#include <condition_variable>
#include <system_error>

#include "engine/catch_failure.h"
#include "engine/combined/combined_result.h"
#include "engine/each_file.h"
#include "engine/post_processing.h"
#include "environment/temp_names.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace ravelo {
namespace {

// Nobody joins the worker of a job that was destroyed from within, so what the workers use is let
// go of only after all have ended.
class RunningWorkers {
 public:
  void Add() {
    const std::lock_guard lock(mutex_);
    ++count_;
  }
  void Remove() {
    const std::lock_guard lock(mutex_);
    if (--count_ == 0) none_.notify_all();
  }
  void WaitForNone() {
    std::unique_lock lock(mutex_);
    none_.wait(lock, [&] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable none_;
  int count_ = 0;
};

RunningWorkers running_workers;

// Null once the job was destroyed.
std::shared_ptr<CBatchJob> HostsReference(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  return job.life.hosts_reference;
}

void WaitForWorker(CBatchJob& job) {
  std::unique_lock lock(job.life.mutex);
  std::thread worker = std::move(job.life.worker);
  lock.unlock();
  if (!worker.joinable()) return;
  if (worker.get_id() == std::this_thread::get_id()) {
    worker.detach();
  } else {
    worker.join();
  }
}

// A callback that destroys its own job may be on a print thread for which the worker waits, so
// nothing is waited for: the run's own reference keeps the job until the worker is done.
void LetWorkerGo(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  if (job.life.worker.joinable()) job.life.worker.detach();
}

bool Initialise(CBatchJob& job) {
  BatchJobSettings buffer{};
  const BatchJobSettings* settings = job.Ask<const BatchJobSettings*>(
      nullptr,
      [&](const JobCallbacks& host) { return host.pfnGetSettings(&buffer, host.context); });
  if (!settings) return Fail(kInvalidParameter, "the host gave no settings");
  job.settings = *settings;
  return CanWrite(TempFolder()) || Fail(kAccessDenied, "the temporary folder cannot be written");
}

bool RunMode(CBatchJob& job) {
  switch (job.settings.Mode) {
    case kModeEachFile:
      return ConvertEachFile(job);
    case kModeCombine:
    case kModeLayers:
    case kModePackage:
      return ConvertAndMerge(job);
    default:
      return false;
  }
}

// Returns the job's final status.
int RunJob(CBatchJob& job) {
  if (job.sources.empty()) return kStatusDone;
  bool done = false;
  const bool ran = CatchFailure([&] {
    if (!Initialise(job)) return false;
    job.ForgetReportsOfEarlierRuns();
    job.watermark_sources = {};
    ReportUnavailableSteps(job);
    const Descriptor presence = EnterTempFolder();
    done = RunMode(job);
    return true;
  });
  if (!ran) {
    job.ReportFailure(Message::kJobFailed);
    return kStatusFailed;
  }
  if (job.cancelled) {
    job.ReportJobMessage(Message::kCancelled);
    job.ReportProgress(kProgressCancelled);
    return kStatusCancelled;
  }
  const bool good = done && !job.had_error;
  job.ReportJobMessage(good ? Message::kJobDone : Message::kJobFailed);
  return good ? kStatusDone : kStatusFailed;
}

bool AskJobState(const CBatchJob& job) {
  return job.Ask(false, [](const JobCallbacks& host) { return host.pfnJobState(host.context); });
}

void JobThreadProc(const std::shared_ptr<CBatchJob>& job) {
  const int status = RunJob(*job);
  job->Tell([&](const JobCallbacks& host) {
    if (host.pfnOnJobEnd) {
      host.pfnOnJobEnd(host.context);
    } else {
      host.pfnOnJobEndEx(status, host.context);
    }
  });
  // A true answer makes the job destroy itself. A host that has destroyed the job meanwhile is
  // asked all the same, but the job is no longer its to give up.
  if (AskJobState(*job) && HostsReference(*job)) DestroyBatchJob(*job);
}

void WorkerProc(std::shared_ptr<CBatchJob> job) {
  JobThreadProc(job);
  job.reset();  // The last reference may be this one, and the job's converter ends with it.
  running_workers.Remove();
}

}  // namespace

bool RunBatchJob(CBatchJob& job) {
  const std::shared_ptr<CBatchJob> reference = HostsReference(job);
  if (!reference) return false;
  WaitForWorker(job);  // That of an earlier run.

  AskJobState(job);  // The answer before the run does not count.
  const bool threaded =
      job.Ask(false, [](const JobCallbacks& host) { return host.pfnRunInThread(host.context); });
  if (!HostsReference(job)) return false;  // One of the two callbacks destroyed the job.
  if (!threaded) {
    JobThreadProc(reference);
    return true;
  }
  try {
    const std::lock_guard lock(job.life.mutex);
    if (!job.life.hosts_reference) return false;
    running_workers.Add();
    job.life.worker = std::thread(WorkerProc, reference);
    return true;
  } catch (const std::system_error&) {
    running_workers.Remove();
    return Fail(kNotEnoughMemory, "no thread could be started");
  }
}

void DestroyBatchJob(CBatchJob& job) {
  std::unique_lock lock(job.life.mutex);
  const std::shared_ptr<CBatchJob> reference = std::move(job.life.hosts_reference);
  lock.unlock();
  if (HostCallScope::IsWithin(job)) {
    job.Silence();
    LetWorkerGo(job);
  } else {
    WaitForWorker(job);
  }
}

void WaitForWorkers() {
  if (!HostCallScope::IsWithinAny()) running_workers.WaitForNone();
}

}  // namespace ravelo
