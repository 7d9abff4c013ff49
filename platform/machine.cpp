#include "platform/machine.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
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

}  // namespace ravelo
