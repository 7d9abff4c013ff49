#pragma once

#include "host/cli/exit_status.h"

namespace ravelo::cli {

// Prints a line for each kind of file, with the extensions that the module accepts on this machine.
ExitStatus ListFormats();

}  // namespace ravelo::cli
