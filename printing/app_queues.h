#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/events.h"

namespace ravelo {

enum AppQueue { kWordQueue, kJtdQueue, kLotusQueue, kCadQueue, kAppQueueCount };

// By the extension. Most files belong to no queue.
std::optional<AppQueue> FindAppQueue(std::u16string_view path);

// A print job's turn in its queue, which it gives back when it is destroyed. Other converters wait
// for the turn while it holds `among_converters`.
struct QueueTurn {
  std::unique_lock<std::mutex> in_converter;
  NamedEvent shared_event;  // Of the queues that all converters share.
  EventHold among_converters;
};

// Some applications print one document at a time. Each converter has its queues; those for Word and
// CAD documents are shared with all other converters, in any process.
class AppQueues {
 public:
  // Waits without limit for the file's queue. Failure sets the last error.
  bool EnterAppQueue(std::u16string_view path, QueueTurn& turn);

 private:
  std::array<std::mutex, kAppQueueCount> queues_;
};

// Lets the next try meet a new application; false for a file that belongs to no queue. Only helpers
// of this process are ended.
bool KillApplicationForRetry(std::u16string_view path);

}  // namespace ravelo
