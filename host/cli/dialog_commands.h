// What the command shows in windows. Where none can be shown, the subcommands that are no more
// than a window throw CommandError.
#pragma once

#include "host/cli/options.h"
#include "ravelo/settings.h"

namespace ravelo::cli {

ExitStatus EditSettings(const Options& options);
ExitStatus EditDestination();
ExitStatus ShowFormats();

// Lets the user change the options of the job's mode in its popup, if it has one. Cancel leaves
// them as they are, and so does a popup that cannot be shown, which returns false with the last
// error set.
bool AskModeOptions(BatchJobSettings& settings);

}  // namespace ravelo::cli
