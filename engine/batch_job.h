#pragma once

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/welkin_event.h"
#include "pdf/document/open.h"
#include "pdf/watermark/watermarks_from_ini.h"
#include "platform/last_error.h"
#include "printing/driver_converter.h"
#include "ravelo/batch.h"

struct BatchJob {};

namespace ravelo {

// The callbacks of either parameter record; those of the other one are null.
struct JobCallbacks : BatchJobParams {
  BatchReportProc pfnOnReport;
  void (*pfnOnJobEndEx)(int status, void* context);
};

class CBatchJob;
struct JobWorker;

// Marks the thread as being in a callback of a job for the time of the call, so that a callback
// that destroys its own job is known.
class HostCallScope {
 public:
  explicit HostCallScope(const CBatchJob& job) : job_(job), outer_(innermost_) {
    innermost_ = this;
  }
  HostCallScope(const HostCallScope&) = delete;
  HostCallScope& operator=(const HostCallScope&) = delete;
  ~HostCallScope() { innermost_ = outer_; }

  static bool IsWithin(const CBatchJob& job);
  static bool IsWithinAny() { return innermost_ != nullptr; }

 private:
  const CBatchJob& job_;
  const HostCallScope* outer_;
  static thread_local const HostCallScope* innermost_;
};

// A job's state, and its line to the host. While the job runs, only its run touches the fields.
class CBatchJob : public BatchJob {
 public:
  static constexpr int kMostPasswordAsks = 100;

  using Arguments = std::initializer_list<std::u16string_view>;

  explicit CBatchJob(const JobCallbacks& host_callbacks) : callbacks_(host_callbacks) {}

  const BatchSetData& set() const { return settings.SetData; }

  // The source that is being worked on, which passwords are asked for; empty when there is none.
  // A print thread may read it.
  std::u16string CurrentFile() const;
  void SetCurrentFile(std::u16string path);

  // Every call of the host goes through these two. Once the job is silenced the host is not
  // called again: Tell does nothing, and Ask gives `silent` as the answer.
  void Tell(const auto& call) const {
    if (silenced_) return;
    const HostCallScope scope(*this);
    call(callbacks_);
  }
  template <class Answer>
  Answer Ask(Answer silent, const auto& call) const {
    if (silenced_) return silent;
    const HostCallScope scope(*this);
    return call(callbacks_);
  }
  // For a host that destroys the job from one of its callbacks: the run stops at its next chance
  // to, and nothing more reaches the host.
  void Silence() {
    silenced_ = true;
    cancelled = true;
  }

  // None of the calls of the host below changes the last error.
  void ReportJobMessage(Message message, Arguments arguments = {}) const;
  // The last error is the reason.
  void ReportFailure(Message message, Arguments arguments = {}) const;
  // As ReportFailure, with the title of the job's set, the first time in a run.
  void ReportFailureOnce(Message message) const;
  // Says which of these characters, left out of the watermarks of a result, no installed font can
  // draw; each character once in a run.
  void ReportCharactersLeftOut(const std::u16string& destination,
                               std::u16string_view characters) const;
  void ForgetReportsOfEarlierRuns() {
    reported_once_.clear();
    characters_left_out_.clear();
    const std::lock_guard lock(password_asks_mutex_);
    password_asks_.clear();
  }
  void ReportText(const std::u16string& text, const Error& reason = {}) const;
  void ReportProgress(int code, int value = 0) const;
  // For a host that has a report procedure: kStatusDone or kStatusFailed. The last error is the
  // reason of a failure, and 0 with success.
  void ReportSourceStatus(const std::u16string& source, int status) const;
  void ReportFileDone(const std::u16string& result) const;

  // The host is told the current file, or `document` when there is none. Before each ask but the
  // first of a document, the host is asked whether to cancel; a document that has been asked for
  // kMostPasswordAsks times in a run is said to be given up, and asked for no more.
  Password AskForPassword(const std::u16string& document) const;
  void ReportRefusedPassword(const std::u16string& document) const;

  // Empty when the host names none. An answer without an end has all of its field's units.
  std::u16string AskForDestination(const std::u16string& source) const;
  // Asks the host, and cancels the job when that is its wish.
  bool CancelIfAsked() const;

  const DriverConverterGuard converter{CreateDriverConverter()};  // Null when that failed.
  WelkinEvent driver_events{*this};
  // Of the document that the driver has in progress. A callback on a print thread may read it.
  std::atomic<uint32_t> print_job_id = 0;
  BatchJobSettings settings{};
  std::vector<std::u16string> sources;
  mutable std::atomic<bool> cancelled = false;  // A callback on a print thread may set it.
  bool had_error = false;
  // What post-processing, on the worker thread, finds of the watermarks' files in a run: each
  // picture is converted once, and a page that cannot be copied is found out once.
  mutable WatermarkFiles watermark_files;

  // A run holds a reference of its own, so a job may be destroyed from any of its callbacks.
  struct Life {
    std::mutex mutex;
    std::shared_ptr<CBatchJob> hosts_reference;
    std::shared_ptr<JobWorker> worker;  // Of the latest run on a thread of its own.
    // From StartJob until the run has asked its last question, on a thread of its own or not.
    bool running = false;
  } life;

 private:
  void CancelBatchJob() const;
  std::u16string NameForHost(const std::u16string& document) const;
  // How many times the document has been asked for in this run, this time included.
  int CountPasswordAsk(const std::u16string& document) const;

  const JobCallbacks callbacks_;
  std::atomic<bool> silenced_ = false;
  mutable std::vector<Message> reported_once_;
  mutable std::u16string characters_left_out_;

  mutable std::mutex current_file_mutex_;
  std::u16string current_file_;

  mutable std::mutex password_asks_mutex_;
  mutable std::map<std::u16string, int> password_asks_;
};

// Makes a source the job's current file for a while.
class CurrentFileScope {
 public:
  CurrentFileScope(CBatchJob& job, const std::u16string& path)
      : job_(job), earlier_(job.CurrentFile()) {
    job.SetCurrentFile(path);
  }
  CurrentFileScope(const CurrentFileScope&) = delete;
  CurrentFileScope& operator=(const CurrentFileScope&) = delete;
  ~CurrentFileScope() { job_.SetCurrentFile(std::move(earlier_)); }

 private:
  CBatchJob& job_;
  std::u16string earlier_;
};

}  // namespace ravelo
