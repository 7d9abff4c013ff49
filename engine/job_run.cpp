#include "engine/job_run.h"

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

bool Initialise(CBatchJob& job) {
  BatchJobSettings buffer{};
  const BatchJobSettings* settings = job.callbacks.pfnGetSettings(&buffer, job.callbacks.context);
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

void JobThreadProc(const std::shared_ptr<CBatchJob>& job) {
  const JobCallbacks& host = job->callbacks;
  const int status = RunJob(*job);
  if (host.pfnOnJobEnd) {
    host.pfnOnJobEnd(host.context);
  } else {
    host.pfnOnJobEndEx(status, host.context);
  }
  if (HostsReference(*job) && host.pfnJobState(host.context)) DestroyBatchJob(*job);
}

}  // namespace

bool RunBatchJob(CBatchJob& job) {
  const std::shared_ptr<CBatchJob> reference = HostsReference(job);
  if (!reference) return false;
  WaitForWorker(job);  // That of an earlier run.

  const JobCallbacks& host = job.callbacks;
  host.pfnJobState(host.context);
  if (!host.pfnRunInThread(host.context)) {
    JobThreadProc(reference);
    return true;
  }
  try {
    const std::lock_guard lock(job.life.mutex);
    if (!job.life.hosts_reference) return false;
    job.life.worker = std::thread(JobThreadProc, reference);
    return true;
  } catch (const std::system_error&) {
    return Fail(kNotEnoughMemory, "no thread could be started");
  }
}

void DestroyBatchJob(CBatchJob& job) {
  std::unique_lock lock(job.life.mutex);
  const std::shared_ptr<CBatchJob> reference = std::move(job.life.hosts_reference);
  lock.unlock();
  WaitForWorker(job);
}

}  // namespace ravelo
