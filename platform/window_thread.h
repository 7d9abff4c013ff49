// The toolkit ties itself for good to the first thread that uses it. In a host that has not chosen
// one, that is this thread, so that any thread can ask for a window. See platform/qt/application.h.
#pragma once

#include <functional>

namespace ravelo {

bool IsWindowThread();

// While it lives, the window thread works for no one else. Never made on the window thread.
class WindowThreadTurn {
 public:
  WindowThreadTurn();
  WindowThreadTurn(const WindowThreadTurn&) = delete;
  WindowThreadTurn& operator=(const WindowThreadTurn&) = delete;
  ~WindowThreadTurn();

  // Starts the thread when it is first needed, and waits for the work.
  void Run(const std::function<void()>& work) const;
};

}  // namespace ravelo
