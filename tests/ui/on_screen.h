// The command's windows on a real X server of their own, worked with the keyboard.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/waiting.h"
#include "tests/support/programs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

// The command has no QApplication, so the module makes its own for every window.
class OnScreen : public Sandbox {
 protected:
  OnScreen() {
    // The server writes the number of the display that it found free.
    while (!server_.ErrorsSoFar().ends_with('\n')) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("DISPLAY", (':' + std::to_string(std::stoi(server_.ErrorsSoFar()))).c_str(), 1);

    // Qt looks for a desktop's message bus. None shall be started, and the bus library leaks.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    Write("known-leaks", "leak:libdbus-1.so\n");
    setenv("LSAN_OPTIONS", "suppressions=known-leaks:print_suppressions=0", 1);
  }

  ~OnScreen() override {
    unsetenv("LSAN_OPTIONS");
    server_.Signal(SIGTERM);
    server_.Wait();
  }

  // Waits until the window has the keyboard, which no window manager gives it, and presses the
  // keys.
  static void Press(const std::string& title, std::vector<std::string> keys) {
    const Deadline deadline(std::chrono::minutes(1));
    while (RunProgram({"xdotool", "getwindowfocus", "getwindowname"}).out != title + '\n') {
      ASSERT_FALSE(deadline.HasPassed()) << title << " did not get the keyboard";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    keys.insert(keys.begin(), {"xdotool", "key"});
    ASSERT_EQ(RunProgram(keys).status, 0);
  }

 private:
  Program server_{{"sh", "-c", "exec Xvfb -displayfd 3 -noreset -nolisten tcp 3>&2 2>&1"}};
};

}  // namespace ravelo::test
