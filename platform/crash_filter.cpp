#include "platform/crash_filter.h"

#include <algorithm>
#include <atomic>
#include <csignal>

namespace ravelo {
namespace {

enum class Cause { kFault, kAbort, kRequest };

struct FatalSignal {
  int number;
  Cause cause;
  struct sigaction earlier;
};

FatalSignal fatal_signals[] = {
    {SIGSEGV, Cause::kFault},  {SIGBUS, Cause::kFault},    {SIGFPE, Cause::kFault},
    {SIGILL, Cause::kFault},   {SIGABRT, Cause::kAbort},   {SIGHUP, Cause::kRequest},
    {SIGINT, Cause::kRequest}, {SIGQUIT, Cause::kRequest}, {SIGTERM, Cause::kRequest},
};

std::atomic<CrashFilter> current_filter;

void OnFatalSignal(int number, siginfo_t* info, void* /*context*/) {
  RunCrashFilter();
  RemoveCrashFilter();
  // A faulting instruction faults again, which shows the next handler the true place.
  const Cause cause = std::ranges::find(fatal_signals, number, &FatalSignal::number)->cause;
  if (cause != Cause::kFault || info->si_code <= 0) raise(number);
}

}  // namespace

void SetCrashFilter(CrashFilter filter) {
  RemoveCrashFilter();
  current_filter = filter;
  struct sigaction ours {};
  ours.sa_sigaction = OnFatalSignal;
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (FatalSignal& fatal : fatal_signals) {
    sigaction(fatal.number, nullptr, &fatal.earlier);
    if (fatal.cause != Cause::kRequest || fatal.earlier.sa_handler == SIG_DFL) {
      sigaction(fatal.number, &ours, nullptr);
    }
  }
}

void RunCrashFilter() {
  if (const CrashFilter filter = current_filter.exchange(nullptr)) filter();
}

void RemoveCrashFilter() {
  current_filter = nullptr;
  for (const FatalSignal& fatal : fatal_signals) {
    // A handler that the host has set in the meantime stays.
    struct sigaction now {};
    sigaction(fatal.number, nullptr, &now);
    if (now.sa_sigaction == OnFatalSignal) sigaction(fatal.number, &fatal.earlier, nullptr);
  }
}

}  // namespace ravelo
