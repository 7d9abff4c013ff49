// The subcommands that run a job. They throw CommandError when they cannot start.
#pragma once

#include "host/cli/console.h"
#include "host/cli/options.h"

namespace ravelo::cli {

ExitStatus Convert(const Options& options, Console& console);

// `combine`, `layer` and `package`.
ExitStatus Join(const Options& options, Console& console);

}  // namespace ravelo::cli
