#pragma once

#include <functional>
#include <string_view>

#include "platform/mailbox.h"

namespace ravelo {

// A window that is never shown and needs no display. A message is known by its text and carries one
// number. Messages queue until the window's thread dispatches them.
class MessageWindow {
 public:
  using Procedure = std::function<void(std::u16string_view message, int parameter)>;

  // Tests false, with the last error set, when the window could not be made.
  static MessageWindow Create();

  explicit operator bool() const { return static_cast<bool>(queue_); }
  int handle() const { return handle_; }

  // Becomes readable when there is something to dispatch, for WaitForAny.
  int descriptor() const { return queue_.descriptor(); }

  void DispatchMessages(const Procedure& procedure);

 private:
  int handle_ = 0;
  Mailbox queue_;
};

// Returns when the window has handled the message; false when there is no such window.
bool SendWindowMessage(int window, std::u16string_view message, int parameter);

}  // namespace ravelo
