#include "platform/machine.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <thread>

namespace ravelo {

unsigned UsableCores() {
  // A process may be bound to fewer cores than the machine has.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1U);
}

uint64_t MachineMemory() {
  return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

uint64_t AddressSpaceForShare(unsigned share) {
  constexpr uint64_t kLeast = uint64_t{4} << 30;
  return std::max(kLeast, MachineMemory() / share);
}

uint64_t AvailableMemory() {
  // Free memory alone leaves out the caches that the kernel gives up when asked.
  constexpr uint64_t kBytesPerKilobyte = 1024;
  std::ifstream table("/proc/meminfo");
  std::string key;
  uint64_t kilobytes = 0;
  while (table >> key >> kilobytes) {
    if (key == "MemAvailable:") return kilobytes * kBytesPerKilobyte;
    table.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

uint64_t AddressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return limit.rlim_cur;
}

namespace {

std::terminate_handler usual_ending = nullptr;

// Libraries free to throw std::bad_alloc may do so where nothing can catch it, such as a destructor
// that allocates. The run then ends as one that ran out of memory does, without a signal.
[[noreturn]] void EndForWantOfMemory() {
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      const std::string line =
          std::string(program_invocation_short_name) + ": there is not enough memory\n";
      (void)!write(STDERR_FILENO, line.data(), line.size());
      _exit(EXIT_FAILURE);
    } catch (...) {
    }
  }
  if (usual_ending) usual_ending();
  std::abort();
}

}  // namespace

void ContainOwnMemory() {
  std::set_new_handler([] { throw std::bad_alloc(); });
  usual_ending = std::set_terminate(EndForWantOfMemory);
  if (kSanitized) return;
  const rlim_t most = AddressSpaceForShare(1);
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur <= most) return;
  limit.rlim_cur = most;
  setrlimit(RLIMIT_AS, &limit);
}

void ForbidCoreDumps() {
  const rlimit none{};
  setrlimit(RLIMIT_CORE, &none);
  // The kernel leaves a core pattern that pipes to a program to heed the limit or not.
  prctl(PR_SET_DUMPABLE, 0);
}

}  // namespace ravelo
