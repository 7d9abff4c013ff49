#pragma once

#include "host/cli/exit_status.h"

namespace ravelo::cli {

// From now on Ctrl-C, and a request to end (SIGTERM, SIGHUP, SIGQUIT), only asks the command to
// stop, so that the job ends as it does when cancelled and removes its drafts. Asked again after a
// second or more, by any of them, the command ends at once.
void CatchInterruption();

bool WasInterrupted();

// 128 plus the number of the signal that asked first, as a shell reports one that it ended.
ExitStatus InterruptedStatus();

}  // namespace ravelo::cli
