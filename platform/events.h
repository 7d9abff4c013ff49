#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo {

// A flag between threads that stays set until it is reset.
class Event {
 public:
  // Tests false, with the last error set, when the event could not be made.
  Event();

  explicit operator bool() const { return static_cast<bool>(counter_); }

  // Readable while the event is set, for WaitForAny.
  int descriptor() const { return counter_.get(); }

  void Set();
  void Reset();
  bool IsSet() const;

 private:
  Descriptor counter_;
};

// A turn that the threads and processes of this user take one after the other. See EventHold.
class NamedEvent {
 public:
  // Tests false, with the last error set, when the event could not be created or opened.
  static NamedEvent Open(std::u16string_view name);

  explicit operator bool() const { return !path_.empty(); }

 private:
  friend class EventHold;

  std::string path_;
};

// Has a named event until it is released or destroyed, or its process dies.
class EventHold {
 public:
  ~EventHold() { Release(); }

  // Waits without limit. Failure sets the last error.
  bool Take(const NamedEvent& event);

  // Does nothing when nothing is held. Any thread may call, and so may a signal handler.
  void Release();

  bool IsHeld() const { return lock_ >= 0; }

 private:
  std::atomic<int> lock_ = -1;
};

}  // namespace ravelo
