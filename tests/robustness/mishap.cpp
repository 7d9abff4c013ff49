// Preloaded into the command, this lets something go wrong at one chosen change of the disk.
// $MISHAP_STEP counts the changes from 1; $MISHAP_SIGNAL is a signal to raise there, or 0 to make
// the change fail as on a full disk. The file "mishap" is created when that step is reached.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

std::atomic<int> steps_left = 0;
int signal_to_raise = 0;

int NumberFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

[[gnu::constructor]] void ReadPlan() {
  steps_left = NumberFromEnvironment("MISHAP_STEP");
  signal_to_raise = NumberFromEnvironment("MISHAP_SIGNAL");
  unsetenv("LD_PRELOAD");
}

bool StepFails() {
  if (--steps_left != 0) return false;
  close(creat("mishap", S_IRUSR));
  if (signal_to_raise != 0) return raise(signal_to_raise) != 0;
  errno = ENOSPC;
  return true;
}

bool IsFile(int descriptor) {
  struct stat status;
  return descriptor > STDERR_FILENO && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

ssize_t write(int file, const void* bytes, size_t size) {
  return IsFile(file) && StepFails() ? -1 : syscall(SYS_write, file, bytes, size);
}

ssize_t sendfile(int to, int from, off_t* offset, size_t size) {
  return StepFails() ? -1 : syscall(SYS_sendfile, to, from, offset, size);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) noexcept {
  if (StepFails()) return -1;
  return static_cast<int>(syscall(SYS_linkat, from_folder, from, to_folder, to, flags));
}

}  // extern "C"
#pragma GCC visibility pop
