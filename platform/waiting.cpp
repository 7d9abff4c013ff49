/*
 * Waits with poll against a fixed end, so that waking early does not lengthen the time-out.
 */
#include "platform/waiting.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace ravelo {

Duration Deadline::Remaining() const {
  // Rounded up, so that 0.3 ms left counts as 1 ms and the deadline has not passed before its end.
  return std::max(kNoWait, std::chrono::ceil<Duration>(end_ - std::chrono::steady_clock::now()));
}

std::optional<size_t> WaitForAny(std::initializer_list<int> descriptors, Duration timeout) {
  // A hundred years in milliseconds would overflow the int that poll takes.
  constexpr Duration kLongestPoll = std::chrono::days(1);
  std::vector<pollfd> watched;
  for (const int descriptor : descriptors) watched.push_back({descriptor, POLLIN});

  const Deadline deadline(timeout);
  // Polls at least once, so a time-out of zero still finds a descriptor that is ready.
  do {
    const Duration step = std::min(deadline.Remaining(), kLongestPoll);
    if (poll(watched.data(), watched.size(), static_cast<int>(step.count())) > 0) {
      return std::ranges::find_if(watched, &pollfd::revents) - watched.begin();
    }
  } while (!deadline.HasPassed());
  return std::nullopt;
}

}  // namespace ravelo
