// Child processes. They start from an argument list, never through a shell.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/waiting.h"

namespace ravelo {

// Where a child finds `Command::channel`.
constexpr int kChannelDescriptor = 3;

struct Command {
  // The first is the program: a path, or a name that FindProgram knows.
  std::vector<std::string> arguments;
  // "NAME=value" entries that are added to this process's environment or replace one of it.
  std::vector<std::string> environment;
  // The working folder; empty for this process's.
  std::string folder;
  // The child gets these descriptors and no others of ours; -1 stands for /dev/null.
  int input = -1;
  int output = -1;
  int errors = -1;
  int channel = -1;
  // The most address space that the child may take, in bytes; 0 leaves it as ours.
  uint64_t address_space = 0;
};

// The address space for a program that works on outside input: a share of the machine's memory,
// so that one that runs away fails alone and the machine goes on. 0 in a build with sanitizers,
// which reserve far more address space than they use.
uint64_t ContainedAddressSpace();

// A child with all that it starts in turn. The tree is out of reach of the terminal's Ctrl-C, has
// the default answer to every signal, and is killed when the object goes or this process dies,
// however it dies. An object may pass from thread to thread.
class Process {
 public:
  Process() = default;
  Process(Process&& other) noexcept = default;
  Process& operator=(Process&& other) noexcept;
  ~Process() { End(); }

  // Tests false, with the last error set, when the program could not be started.
  static Process Start(const Command& command);

  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Becomes readable when the child has ended, for WaitForAny.
  int descriptor() const { return handle_.get(); }

  // The exit status, or 128 plus the signal that ended the child; nothing while it still runs.
  std::optional<int> Wait(Duration timeout) const;

  // Kills the tree at once. The object then tests false.
  void End();

  // After End: the most memory, in bytes, that the child had resident at one time.
  uint64_t peak_memory() const { return peak_memory_; }

 private:
  pid_t id_ = -1;
  Descriptor handle_;
  Descriptor lifeline_;
  uint64_t peak_memory_ = 0;
};

struct ProcessResult {
  int status;
  // What the program wrote to those of `output` and `errors` that the command left open.
  std::string messages;
};

// Runs a program to its end. Nothing, with the last error set, when it could not be started or was
// killed because its time ran out (kTimedOut).
std::optional<ProcessResult> RunProcess(Command command, Duration timeout);

// The path of a program in one of the absolute folders of $PATH; empty when there is none.
std::string FindProgram(std::string_view name);

}  // namespace ravelo
