/*
 * Runs real programs such as sh, dd and sleep through RunProcess and Process and checks what comes
 * back. RunProcess covers a whole run in one call, with its output, status or reason for failure;
 * Process is started, waited for and ended step by step. The last two tests are about lifetime: a
 * child outlives the thread that started it, but its whole tree goes with the parent process.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "platform/last_error.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using Processes = Sandbox;

TEST_F(Processes, GetTheirArgumentsEnvironmentAndFolderAndDefaultSignals) {
  Write("in/marker", "");
  signal(SIGPIPE, SIG_IGN);
  // With sh -c, the argument after the script becomes $0. An ignored SIGPIPE is inherited across
  // exec, so the shell dies of its own signal only if the default action was restored: 128 + 13 =
  // 141.
  const char* script = R"sh(echo "$0|$HOME|$(ls)"; kill -PIPE $$)sh";
  const auto result = RunProcess(
      {.arguments = {"sh", "-c", script, "a $(b)"}, .environment = {"HOME=/x"}, .folder = "in"},
      60s);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messages, "a $(b)|/x|marker\n");
  EXPECT_EQ(result->status, 128 + SIGPIPE);
}

TEST_F(Processes, SayWhyTheyGaveNoResult) {
  EXPECT_FALSE(RunProcess({{"no-such-program"}}, 60s));
  EXPECT_EQ(GetLastError(), kFileNotFound);
  EXPECT_FALSE(RunProcess({{"sleep", "600"}}, 10ms));
  EXPECT_EQ(GetLastError(), kTimedOut);
}

TEST_F(Processes, TakeNoMoreAddressSpaceThanTheyAreGiven) {
  // ulimit -v counts in KiB: 512 << 20 bytes / 1024 = 524288, for the soft and the hard limit
  // alike.
  const auto result = RunProcess(
      {.arguments = {"sh", "-c", "ulimit -v; ulimit -H -v"}, .address_space = uint64_t{512} << 20},
      60s);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messages, "524288\n524288\n");
}

TEST_F(Processes, TellTheMostMemoryThatTheyHeldOnceEnded) {
  // dd fills one buffer of the block size, so it has to hold at least 64 MiB; the upper bound of
  // 256 MiB catches a wrong unit.
  constexpr uint64_t kHeld = uint64_t{64} << 20;
  Process process = Process::Start({.arguments = {"dd", "if=/dev/zero", "of=/dev/null",
                                                  "bs=" + std::to_string(kHeld), "count=1"}});
  ASSERT_TRUE(process);
  EXPECT_TRUE(process.Wait(60s));
  process.End();
  EXPECT_GE(process.peak_memory(), kHeld);
  EXPECT_LT(process.peak_memory(), 4 * kHeld);
}

TEST_F(Processes, OutliveTheThreadsThatStartedThem) {
  Process process;
  // On Linux a parent-death signal follows the thread that forked, not its process.
  std::thread([&] { process = Process::Start({{"sleep", "600"}}); }).join();
  ASSERT_TRUE(process);
  EXPECT_FALSE(process.Wait(50ms));
}

TEST_F(Processes, DieWithAllTheirChildrenWhenTheParentIsKilled) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const Descriptor reading_end(ends[0]);
  const pid_t parent = fork();
  if (parent == 0) {
    // The newline from echo comes after sleep went to the background, so one byte read proves that
    // the grandchild exists.
    const Process tree =
        Process::Start({.arguments = {"sh", "-c", "sleep 600 & echo; wait"}, .output = ends[1]});
    char started;
    if (tree.descriptor() >= 0 && read(ends[0], &started, 1) == 1) raise(SIGKILL);
    _exit(1);
  }
  // While this process kept a writing end open, the pipe could not report its end.
  close(ends[1]);
  int status;
  waitpid(parent, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(WaitForAny({reading_end.get()}, 60s)) << "the grandchild still holds the pipe";
}

}  // namespace
}  // namespace ravelo::test
