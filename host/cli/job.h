#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/cli/console.h"
#include "host/cli/passwords.h"
#include "ravelo/batch.h"

namespace ravelo::cli {

const BatchInterface& Batch();

// One job of the module, with the command's answers to its callbacks.
class Job {
 public:
  // The path of a source's result; empty, with the last error set, when there is none.
  using Destinations = std::function<std::u16string(const std::u16string& source)>;

  Job(const BatchJobSettings& settings, Passwords passwords, Console& console)
      : settings_(settings), passwords_(std::move(passwords)), console_(console) {}

  // Runs the job on this thread. True when every source arrived.
  bool Run(const std::vector<std::u16string>& sources, Destinations destinations);
  size_t results() const { return results_; }

 private:
  BatchJobParamsEx Callbacks();
  void GetDestPath(char16_t* path, int capacity, const std::u16string& source);
  bool GetPassword(char* buffer, int size, const char16_t* document);
  void OnMessage(const std::string& text);
  std::string Subject(const std::string& text) const;

  BatchJobSettings settings_;
  Passwords passwords_;
  Console& console_;
  Destinations destinations_;
  size_t source_count_ = 0;
  size_t sources_begun_ = 0;
  size_t results_ = 0;
  std::vector<std::string> sources_;  // As given, to find the one that a message names.
  std::string current_source_;        // Only while each source gets a result of its own.
  std::string destination_;           // The latest.
  bool failed_ = false;
};

}  // namespace ravelo::cli
