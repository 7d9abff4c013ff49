#include "engine/job_run.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/catch_failure.h"
#include "engine/combined/combined_result.h"
#include "engine/each_file.h"
#include "engine/post_processing.h"
#include "environment/temp_names.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace ravelo {

struct JobWorker {
  std::thread thread;
  std::thread::id id;               // Set before any other thread sees the worker.
  std::atomic<bool> ended = false;  // The worker's last step, after which a join is quick.
  std::mutex joining;               // A second caller of Join waits for the first one's join.
};

namespace {

// Every worker, until its thread is joined. A host may unload the module once BatchRelease has
// returned, and only a join tells that a thread has left the module's code: a thread that says so
// itself goes on through some of that code. So no worker is detached while the module is loaded.
// Those that nobody waits for, of jobs that were destroyed from within, are joined by the next
// start once they have ended, and by the release in any case.
class Workers {
 public:
  using Procedure = void (*)(std::shared_ptr<CBatchJob> job,
                             const std::shared_ptr<JobWorker>& self);

  // At the exit of the process, or at an unload without the release, nobody is left to wait.
  ~Workers() {
    for (const auto& worker : workers_) {
      if (worker->thread.joinable()) worker->thread.detach();
    }
  }

  // Throws std::system_error when no thread can be started.
  std::shared_ptr<JobWorker> Start(Procedure procedure, std::shared_ptr<CBatchJob> job) {
    auto worker = std::make_shared<JobWorker>();
    worker->thread = std::thread(procedure, std::move(job), worker);
    worker->id = worker->thread.get_id();
    const std::lock_guard lock(mutex_);
    workers_.push_back(worker);
    return worker;
  }

  // Waits for the worker's thread to end, unless it is the calling one: that one stays for later.
  void Join(const std::shared_ptr<JobWorker>& worker) {
    if (worker->id == std::this_thread::get_id()) return;
    {
      const std::lock_guard lock(worker->joining);
      if (worker->thread.joinable()) worker->thread.join();
    }
    const std::lock_guard lock(mutex_);
    std::erase(workers_, worker);
  }

  void JoinEnded() {
    for (const auto& worker : Find([](const JobWorker& w) { return w.ended.load(); })) Join(worker);
  }

  // Also those that callbacks start meanwhile.
  void JoinAll() {
    const auto others = [](const JobWorker& w) { return w.id != std::this_thread::get_id(); };
    for (auto found = Find(others); !found.empty(); found = Find(others)) {
      for (const auto& worker : found) Join(worker);
    }
  }

 private:
  std::vector<std::shared_ptr<JobWorker>> Find(const auto& wanted) {
    const std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<JobWorker>> found;
    std::ranges::copy_if(workers_, std::back_inserter(found),
                         [&](const auto& worker) { return wanted(*worker); });
    return found;
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<JobWorker>> workers_;
};

Workers workers;

std::atomic<int> running_jobs = 0;

// A job runs once at a time: a second start, from one of its callbacks or another thread, would
// race the first for the job's fields. Gives the run its reference, or null with the last error
// set.
std::shared_ptr<CBatchJob> MarkRunning(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  if (job.life.running) {
    Fail(kInvalidParameter, "the job is running already");
    return nullptr;
  }
  if (!job.life.hosts_reference) {
    Fail(kInvalidParameter, "the job has been destroyed");
    return nullptr;
  }
  job.life.running = true;
  ++running_jobs;
  return job.life.hosts_reference;
}

void MarkEnded(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  job.life.running = false;
  --running_jobs;
}

// Null once the job was destroyed.
std::shared_ptr<CBatchJob> HostsReference(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  return job.life.hosts_reference;
}

void WaitForWorker(CBatchJob& job) {
  std::unique_lock lock(job.life.mutex);
  const std::shared_ptr<JobWorker> worker = std::move(job.life.worker);
  lock.unlock();
  if (worker) workers.Join(worker);
}

// A callback that destroys its own job may be on a print thread for which the worker waits, so
// nothing is waited for: the run's own reference keeps the job until the worker is done, and the
// worker is joined later.
void LetWorkerGo(CBatchJob& job) {
  const std::lock_guard lock(job.life.mutex);
  job.life.worker.reset();
}

bool Initialise(CBatchJob& job) {
  BatchJobSettings buffer{};
  const BatchJobSettings* settings = job.Ask<const BatchJobSettings*>(
      nullptr,
      [&](const JobCallbacks& host) { return host.pfnGetSettings(&buffer, host.context); });
  if (!settings) return Fail(kInvalidParameter, "the host gave no settings");
  job.settings = *settings;
  if (!CheckUserFolders()) return false;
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
int RunAndReport(CBatchJob& job) {
  if (job.sources.empty()) return kStatusDone;
  bool done = false;
  const bool ran = CatchFailure([&] {
    if (!Initialise(job)) return false;
    job.ForgetReportsOfEarlierRuns();
    // A file may have changed since an earlier run.
    job.watermark_files = {};
    ReportUnavailableSteps(job);
    const Descriptor presence = EnterTempFolder();
    done = RunMode(job);
    // Its pictures' PDFs are temporary files, which go with the run.
    job.watermark_files = {};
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

// An exception from any of the host's callbacks, the final messages among them, fails the job.
int RunJob(CBatchJob& job) {
  int status = kStatusFailed;
  CatchFailure([&] {
    status = RunAndReport(job);
    return true;
  });
  return status;
}

bool AskJobState(const CBatchJob& job) {
  return job.Ask(false, [](const JobCallbacks& host) { return host.pfnJobState(host.context); });
}

// False, with the last error set, also when the host's callback threw.
bool AskLastJobState(const CBatchJob& job) {
  return CatchFailure([&] { return AskJobState(job); });
}

void JobThreadProc(const std::shared_ptr<CBatchJob>& job) {
  const int status = RunJob(*job);
  CatchFailure([&] {
    job->Tell([&](const JobCallbacks& host) {
      if (host.pfnOnJobEnd) {
        host.pfnOnJobEnd(host.context);
      } else {
        host.pfnOnJobEndEx(status, host.context);
      }
    });
    return true;
  });
  // A true answer makes the job destroy itself. A host that has destroyed the job meanwhile is
  // asked all the same, but the job is no longer its to give up.
  if (AskLastJobState(*job) && HostsReference(*job)) DestroyBatchJob(*job);
}

void WorkerProc(std::shared_ptr<CBatchJob> job, const std::shared_ptr<JobWorker>& self) {
  JobThreadProc(job);
  MarkEnded(*job);
  job.reset();  // The last reference may be this one, and the job's converter ends with it.
  self->ended = true;
}

// Whether the job gets a thread of its own. Null, with the last error set, when a callback threw or
// destroyed the job.
std::optional<bool> AskHowToRun(CBatchJob& job) {
  bool threaded = false;
  const bool asked = CatchFailure([&] {
    AskJobState(job);  // The answer before the run does not count.
    threaded =
        job.Ask(false, [](const JobCallbacks& host) { return host.pfnRunInThread(host.context); });
    return true;
  });
  if (!asked) return std::nullopt;
  if (!HostsReference(job)) {
    Fail(kInvalidParameter, "the job was destroyed before its run");
    return std::nullopt;
  }
  return threaded;
}

bool StartWorker(CBatchJob& job, std::shared_ptr<CBatchJob> reference) {
  workers.JoinEnded();
  try {
    const std::lock_guard lock(job.life.mutex);
    if (!job.life.hosts_reference) return Fail(kInvalidParameter, "the job has been destroyed");
    job.life.worker = workers.Start(WorkerProc, std::move(reference));
    return true;
  } catch (const std::system_error&) {
    return Fail(kNotEnoughMemory, "no thread could be started");
  }
}

}  // namespace

bool RunBatchJob(CBatchJob& job) {
  const std::shared_ptr<CBatchJob> reference = MarkRunning(job);
  if (!reference) return false;
  WaitForWorker(job);  // That of an earlier run.

  const std::optional<bool> threaded = AskHowToRun(job);
  if (threaded && !*threaded) {
    JobThreadProc(reference);
    MarkEnded(job);
    return true;
  }
  if (threaded && StartWorker(job, reference)) return true;
  MarkEnded(job);
  return false;
}

bool AnyJobRuns() { return running_jobs > 0; }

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
  if (!HostCallScope::IsWithinAny()) workers.JoinAll();
}

}  // namespace ravelo
