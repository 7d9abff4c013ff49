#include "host/cli/interruption.h"

#include <atomic>
#include <chrono>
#include <csignal>

#include "platform/crash_filter.h"

namespace ravelo::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequestsToEnd[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalStatusBase = 128;

// One key press can arrive twice, from the terminal and from a parent that passes it on.
constexpr std::chrono::seconds kLeastTimeToInsist{1};
constexpr Clock::time_point kNever = Clock::time_point::max();

// The signal is taken first, so that a request that arrives meanwhile never counts as insisting.
std::atomic<int> first_signal = 0;
std::atomic<Clock::time_point> first_interruption = kNever;
static_assert(decltype(first_interruption)::is_always_lock_free);

void OnInterruption(int signal) {
  const Clock::time_point now = Clock::now();
  if (int none = 0; first_signal.compare_exchange_strong(none, signal)) {
    first_interruption = now;
    return;
  }
  if (now - first_interruption.load() < kLeastTimeToInsist) return;
  // The driver's settings are put back as they would be if the signal ended the process at once.
  RunCrashFilter();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CatchInterruption() {
  for (const int signal : kRequestsToEnd) std::signal(signal, OnInterruption);
}

bool WasInterrupted() { return first_signal.load() != 0; }

ExitStatus InterruptedStatus() { return static_cast<ExitStatus>(kSignalStatusBase + first_signal); }

}  // namespace ravelo::cli
