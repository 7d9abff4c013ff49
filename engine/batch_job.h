#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/messages.h"
#include "engine/welkin_event.h"
#include "pdf/document/open.h"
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

// A job's state, and its line to the host. While the job runs, only its run touches the fields.
class CBatchJob : public BatchJob {
 public:
  using Arguments = std::initializer_list<std::u16string_view>;

  explicit CBatchJob(const JobCallbacks& host_callbacks) : callbacks(host_callbacks) {}

  const BatchSetData& set() const { return settings.SetData; }

  // The source that is being worked on, which passwords are asked for; empty when there is none.
  // A print thread may read it.
  std::u16string CurrentFile() const;
  void SetCurrentFile(std::u16string path);

  // None of the calls of the host below changes the last error.
  void ReportJobMessage(Message message, Arguments arguments = {}) const;
  // The last error is the reason.
  void ReportFailure(Message message, Arguments arguments = {}) const;
  // As ReportFailure, with the title of the job's set, the first time in a run.
  void ReportFailureOnce(Message message) const;
  void ForgetReportsOfEarlierRuns() { reported_once_.clear(); }
  void ReportText(const std::u16string& text, const Error& reason = {}) const;
  void ReportProgress(int code, int value = 0) const;

  // The host is told the current file, or `document` when there is none.
  Password AskForPassword(const std::u16string& document) const;
  void ReportRefusedPassword(const std::u16string& document) const;

  // Empty when the host names none.
  std::u16string AskForDestination(const std::u16string& source) const;
  // Asks the host, and cancels the job when that is its wish.
  bool CancelIfAsked();

  const JobCallbacks callbacks;
  const DriverConverterGuard converter{CreateDriverConverter()};  // Null when that failed.
  WelkinEvent driver_events{*this};
  uint32_t print_job_id = 0;  // Of the document that the driver has in progress.
  BatchJobSettings settings{};
  std::vector<std::u16string> sources;
  bool cancelled = false;
  bool had_error = false;

  // A run holds a reference of its own, so a job may be destroyed from any of its callbacks.
  struct Life {
    std::mutex mutex;
    std::shared_ptr<CBatchJob> hosts_reference;
    std::thread worker;
  } life;

 private:
  void CancelBatchJob();
  std::u16string NameForHost(const std::u16string& document) const;

  mutable std::vector<Message> reported_once_;

  mutable std::mutex current_file_mutex_;
  std::u16string current_file_;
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
