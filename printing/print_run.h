// The heart of a print job's run: printing on a thread of its own, and waiting for the driver.
#pragma once

#include "platform/waiting.h"

namespace ravelo {

struct CPrintJob;

// Converts the printed file once the driver's settings are redirected. Failure sets the last error.
bool RunPrintThread(CPrintJob& job);

// Gives a print thread that still runs a moment to end, and then ends it with its application.
void EndPrintThread(CPrintJob& job);

}  // namespace ravelo
