#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ravelo/batch.h"

namespace ravelo::test {

// A host of the loaded module that writes down every callback. A source's result goes to
// "out/<title>.pdf".
class RecordingHost {
 public:
  RecordingHost();

  static const BatchInterface& Batch();

  BatchJobParamsEx Params();
  BatchJob* CreateJob(const std::vector<std::string>& sources);

  // Creates, runs and destroys a job, and returns its final status.
  int Run(const std::vector<std::string>& sources);

  // Messages as they came, and "done <result>", "report <file> <status>", "progress <code>
  // <value>", "password <document>", "end <status>". A report of success during which the last
  // error is set ends in "(error <code>)".
  std::vector<std::string> events() const;
  int job_state_calls() const { return job_state_calls_; }

  BatchJobSettings settings{.SetData = {.PdfVersion = kPdf17}};
  bool gives_settings = true;
  bool threaded = false;
  bool destroys_itself = false;
  std::vector<std::string> passwords;
  std::function<std::string(const std::string& source)> destination;
  std::function<bool()> is_cancelled = [] { return false; };
  std::function<void(const std::string& event)> on_event = [](const std::string&) {};
  std::function<void()> on_job_state = [] {};

 private:
  void Record(const std::string& event);
  int NextPassword(char* buffer, int size, const char16_t* document);

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  int status_ = kStatusFailed;
  std::atomic<int> job_state_calls_ = 0;
};

}  // namespace ravelo::test
