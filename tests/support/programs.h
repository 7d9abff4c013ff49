// Running other programs from a test.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/descriptor.h"

namespace ravelo::test {

struct Outcome {
  int status;  // The exit status, or 128 plus the signal that ended the program.
  std::string out;
  std::string err;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);

// A running program, without standard input and without a terminal.
class Program {
 public:
  explicit Program(const std::vector<std::string>& arguments);

  void Signal(int signal) const;
  std::string ErrorsSoFar() const;
  Outcome Wait() const;

 private:
  Descriptor out_;
  Descriptor err_;
  pid_t id_ = -1;
};

constexpr char kRaveloCommand[] = RAVELO_BUILD_FOLDER "/bin/ravelo";

Outcome RunProgram(const std::vector<std::string>& arguments);
Outcome Ravelo(std::vector<std::string> arguments);

}  // namespace ravelo::test
