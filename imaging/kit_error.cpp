/*
 * Keeps the last failure of each thread and words the failures for cut-off images and short
 * memory.
 */
#include "imaging/kit_error.h"

#include <utility>

namespace ravelo {
namespace {

thread_local KitFailure last_failure;

}  // namespace

// Success does not clear it, so read it only after a failure.
const KitFailure& KitGetLastError() { return last_failure; }

void KitSetLastError(KitFailure failure) { last_failure = std::move(failure); }

KitFailure CutOffFailure() { return {KitError::kReadError, "the image is cut off"}; }

KitFailure NoMemoryFailure() {
  return {KitError::kNoMemory, "there is not enough memory for the image"};
}

}  // namespace ravelo
