#pragma once

#include <stdexcept>
#include <string>

namespace ravelo::cli {

// An interrupted command ends with 128 plus the number of the signal (see InterruptedStatus).
enum ExitStatus : int { kAllDone = 0, kSomethingFailed = 1, kWrongUsage = 2 };

// Ends the command with a line on stderr.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& text, ExitStatus status = kSomethingFailed)
      : std::runtime_error(text), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace ravelo::cli
