#include "host/cli/interruption.h"

#include <atomic>
#include <chrono>
#include <csignal>

namespace ravelo::cli {
namespace {

using Clock = std::chrono::steady_clock;

// One key press can arrive twice, from the terminal and from a parent that passes it on.
constexpr std::chrono::seconds kLeastTimeToInsist{1};
constexpr Clock::time_point kNever = Clock::time_point::max();

std::atomic<Clock::time_point> first_interruption = kNever;
static_assert(decltype(first_interruption)::is_always_lock_free);

void OnInterruption(int signal) {
  const Clock::time_point now = Clock::now();
  Clock::time_point first = kNever;
  if (first_interruption.compare_exchange_strong(first, now)) return;
  if (now - first < kLeastTimeToInsist) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CatchInterruption() { std::signal(SIGINT, OnInterruption); }

bool WasInterrupted() { return first_interruption.load() != kNever; }

}  // namespace ravelo::cli
