// How a document reaches the printer: through the print component or through the shell.
#pragma once

#include "platform/last_error.h"

namespace ravelo {

struct CPrintJob;

// Prints the job's file to the default printer, on the print thread. The code is 0 on success.
Error PrintThreadProc(CPrintJob& job);

}  // namespace ravelo
