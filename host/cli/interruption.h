#pragma once

namespace ravelo::cli {

// From now on Ctrl-C only asks the command to stop. Pressed again after a second or more, it ends
// the command at once.
void CatchInterruption();

bool WasInterrupted();

}  // namespace ravelo::cli
