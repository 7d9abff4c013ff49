// What the command shows in windows. Where none can be shown, these throw CommandError.
#pragma once

#include "host/cli/options.h"
#include "ravelo/settings.h"

namespace ravelo::cli {

ExitStatus EditSettings(const Options& options);
ExitStatus EditDestination();
ExitStatus ShowFormats();

// Lets the user change the options of the job's mode in its popup, if it has one. Cancel leaves
// them as they are.
void AskModeOptions(BatchJobSettings& settings);

}  // namespace ravelo::cli
