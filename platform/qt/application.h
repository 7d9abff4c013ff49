// The one way to show a window: in the host's QApplication, or in one made for the occasion.
#pragma once

#include <functional>

namespace ravelo {

// Whether the host has a QApplication, or an X server answers.
bool CanShowWindows();

// Runs `show` on the application's thread and waits for it. Every Qt object is made and destroyed
// inside `show`. Any thread may call, and calls may nest.
//
// False, and `show` was not run, without a display. So too when the host's application belongs to
// another thread and takes no events for some seconds: that thread may be waiting for this one.
bool RunInApplication(const std::function<void()>& show);

}  // namespace ravelo
