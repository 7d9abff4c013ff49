// What LibreOffice may not do inside the helper.
#pragma once

namespace ravelo::office {

// From now on this thread, and every thread and process that it starts, cannot reach a network. So
// no document tells its sender that it was opened, or waits for a server. A kernel without system
// call filters leaves things as they were.
void ForbidNetwork();

}  // namespace ravelo::office
