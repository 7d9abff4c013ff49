// A last word before a signal ends the process. There is one filter at a time.
#pragma once

namespace ravelo {

// May do only what is safe in a signal handler.
using CrashFilter = void (*)();

// The filter runs on a crash, and on a request to end that the host neither handles nor ignores.
// It is then removed, and the signal takes the course that it would have taken without it.
void SetCrashFilter(CrashFilter filter);

// Runs the filter now, once, as a signal that ends the process would: for a host that handles the
// requests to end itself, and ends the process on one. Safe in a signal handler.
void RunCrashFilter();

// Puts the earlier handlers back. Safe in a signal handler, and when there is no filter.
void RemoveCrashFilter();

}  // namespace ravelo
