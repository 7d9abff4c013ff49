#pragma once

#include <exception>
#include <new>

#include "platform/last_error.h"

namespace ravelo {

// Runs work that answers whether it succeeded. An exception counts as its failure and becomes the
// last error, so that one bad source does not end a batch and none ever reaches the host.
template <typename Work>
bool CatchFailure(const Work& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return Fail(kNotEnoughMemory);
  } catch (const std::exception& error) {
    return Fail(kGeneralFailure, error.what());
  } catch (...) {
    // A host's callback may throw anything.
    return Fail(kGeneralFailure, "an exception of an unknown kind was thrown");
  }
}

}  // namespace ravelo
