// Waiting with a time-out. Time is monotonic.
#pragma once

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace ravelo {

using Duration = std::chrono::milliseconds;
constexpr Duration kNoWait{0};
constexpr Duration kForever = std::chrono::years(100);

class Deadline {
 public:
  explicit Deadline(Duration timeout) : end_(std::chrono::steady_clock::now() + timeout) {}

  Duration Remaining() const;
  bool HasPassed() const { return Remaining() == kNoWait; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// The position of the first descriptor that can be read or whose peer is gone; nothing when the
// time runs out. Negative descriptors are passed over.
std::optional<size_t> WaitForAny(std::initializer_list<int> descriptors, Duration timeout);

}  // namespace ravelo
