#include "platform/machine.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/crash_filter.h"

namespace ravelo {
namespace {

uint64_t Pages(int kind) { return static_cast<uint64_t>(sysconf(kind)) * sysconf(_SC_PAGESIZE); }

TEST(Machine, CountsOnlyTheCoresThatThisThreadMayRunOn) {
  std::thread([] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableCores(), 1U);
  }).join();
  EXPECT_GE(UsableCores(), 1U);
}

TEST(Machine, TellsTheMemoryThatCanStillBeHadWithTheCaches) {
  const uint64_t available = AvailableMemory();
  EXPECT_LT(available, Pages(_SC_PHYS_PAGES));
  // The kernel counts in kilobytes; free memory alone is somewhat less.
  EXPECT_GT(available, Pages(_SC_AVPHYS_PAGES) / 2);
}

TEST(Machine, TellsTheAddressSpaceThatThisProcessMayTake) {
  constexpr rlim_t kLimit = rlim_t{512} << 20;
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  // A child of its own, as sanitizers reserve far more than the limit.
  const pid_t child = fork();
  if (child == 0) {
    const bool tells_none = limit.rlim_cur != RLIM_INFINITY || AddressSpaceLimit() == 0;
    limit.rlim_cur = kLimit;
    _exit(tells_none && setrlimit(RLIMIT_AS, &limit) == 0 && AddressSpaceLimit() == kLimit ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
}

// Whether a child that aborts, with the core limit raised as far as it goes, leaves a core dump.
bool LeavesCoreDump(bool forbidden) {
  std::string folder = std::filesystem::temp_directory_path() / "ravelo-core-XXXXXX";
  if (!mkdtemp(folder.data())) return false;
  const pid_t child = fork();
  if (child == 0) {
    rlimit limit{};
    if (chdir(folder.c_str()) != 0 || getrlimit(RLIMIT_CORE, &limit) != 0) _exit(1);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CORE, &limit);
    if (forbidden) ForbidCoreDumps();
    std::abort();
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(folder);
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

TEST(Machine, AProcessThatHoldsPasswordsLeavesNoCoreDump) {
  if (!LeavesCoreDump(false)) GTEST_SKIP() << "no process leaves a core dump here";
  EXPECT_FALSE(LeavesCoreDump(true));
}

// A host that handles a request to end itself runs the filter before it lets the request end it.
TEST(Machine, ACrashFilterRunsOnceWhenAHostAsksForIt) {
  static int runs = 0;
  SetCrashFilter([] { ++runs; });
  RunCrashFilter();
  RunCrashFilter();
  EXPECT_EQ(runs, 1);
  RemoveCrashFilter();
  RunCrashFilter();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace ravelo
