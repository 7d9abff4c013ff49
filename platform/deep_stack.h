#pragma once

#include <functional>

namespace ravelo {

// For work that recurses as deeply as a document makes it. Waits for it, and passes on what it
// throws. It gets a thread with a very large stack, unless the caller is on such a one already.
void RunOnDeepStack(const std::function<void()>& work);

}  // namespace ravelo
