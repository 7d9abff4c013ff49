// Helpers are companion programs that answer requests, one at a time, over a private channel. One
// starts on first need and is kept warm for the next request; threads that call at the same time
// get one each. Its $TMPDIR is a folder of its own, which goes when it goes, and its address space
// is contained (ContainedAddressSpace).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/waiting.h"

namespace ravelo {

// The name of what is to be done, then its arguments.
using Request = std::vector<std::string>;

struct Answer {
  int32_t value = 0;
  // A text result, or the reason for a failure as a lower-case phrase.
  std::string text;
};

struct Helper;

// A request that a helper is working on. Destroying it unanswered ends the helper.
class HelperCall {
 public:
  // Tests false, with the last error set, when the helper could not be started.
  static HelperCall Start(std::u16string_view program, const Request& request);

  HelperCall();
  HelperCall(HelperCall&& other) noexcept;
  ~HelperCall();

  explicit operator bool() const { return helper_ != nullptr; }

  // Becomes readable when the helper has answered or died, for WaitForAny.
  int descriptor() const;

  // Waits for the answer, and gives up when the time runs out or `abandon` becomes readable.
  // Without an answer the helper is gone and the last error is set: kNotEnoughMemory when it ran
  // out of memory.
  std::optional<Answer> Finish(Duration timeout, int abandon = -1);

 private:
  std::unique_ptr<Helper> helper_;
};

// Ends this process's helpers that have no request to work on.
void EndIdleHelpers();

// A helper's main loop, which returns when the caller is gone, or when `serve` has found no memory,
// which the caller is told. `tidy_up` runs after each answer, when the caller no longer waits.
void ServeRequests(
    const std::function<Answer(const Request&)>& serve,
    const std::function<void()>& tidy_up = [] {});

}  // namespace ravelo
