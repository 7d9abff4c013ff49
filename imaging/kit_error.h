// How the imaging kit fails. A Kit function that fails returns false, null or nothing, and keeps
// the reason for its thread. It never throws and never prints.
#pragma once

#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace ravelo {

enum class KitError {
  kNone = 0,
  kNoMemory = 1,
  kOpenFailed = 2,
  kReadError = 3,
  kBadArgument = 5,
  kBadHeader = 6,
  kBmpCompression = 7,
  kJpegRead = 9,
  kMetafileRender = 10,
  kGifBadBlock = 12,
  kPngInit = 16,
  kJpegComponents = 17,
  kTiffOpen = 20,
  kMetafileBitmap = 23,
  kMetafileHeader = 27,
  kBmpDepth = 28,
  kPsdHeader = 46,
};

// Inside the kit a failure is thrown, also by the kit's own module and through the frames of the
// codec libraries, whose error handlers must not return.
struct __attribute__((visibility("default"))) KitFailure {
  KitError error = KitError::kNone;
  std::string detail;  // A lower-case phrase for the user.
};

const KitFailure& KitGetLastError();
void KitSetLastError(KitFailure failure);

KitFailure CutOffFailure();
KitFailure NoMemoryFailure();

// The edge of the kit: what `work` throws becomes the thread's error and an empty result.
template <typename Work>
std::optional<std::invoke_result_t<Work>> CatchKitFailure(Work work) {
  try {
    return work();
  } catch (const KitFailure& failure) {
    KitSetLastError(failure);
  } catch (const std::bad_alloc&) {
    KitSetLastError(NoMemoryFailure());
  }
  return std::nullopt;
}

}  // namespace ravelo
