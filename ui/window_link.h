#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace ravelo {

enum class WindowRequest { kFocus, kFlash };

// Leads from a host's handle to its window, while there is one. Any thread may call.
class WindowLink {
 public:
  void Connect(std::function<void(WindowRequest)> receiver) {
    const std::lock_guard lock(mutex_);
    receiver_ = std::move(receiver);
  }

  void Disconnect() { Connect(nullptr); }

  void Send(WindowRequest request) {
    const std::lock_guard lock(mutex_);
    if (receiver_) receiver_(request);
  }

 private:
  std::mutex mutex_;
  std::function<void(WindowRequest)> receiver_;
};

}  // namespace ravelo
