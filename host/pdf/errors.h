// Inside the host errors are C++ exceptions. At its edge they become raised errors.
#pragma once

#include <stdexcept>
#include <string>

#include "ravelo/host/core.h"

namespace ravelo::pdfhost {

enum class ErrorCode : ASInt32 {
  kInternal = 1,
  kNoMemory,
  kBadArgument,
  kFileAccess,
  kDamaged,
  kNotAuthorized,
};

class Failure : public std::runtime_error {
 public:
  // The text is a lower-case phrase for the user.
  Failure(ErrorCode code, const std::string& text) : std::runtime_error(text), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

// Throws kBadArgument with the complaint when the condition does not hold.
inline void Require(bool condition, const char* complaint) {
  if (!condition) throw Failure(ErrorCode::kBadArgument, complaint);
}

// Throws kFileAccess with the reason that a failed call of the platform layer left.
[[noreturn]] void ThrowLastError();
// The same after a failed system call.
[[noreturn]] void ThrowErrno();

void ASPushExceptionFrame(void* environment, ASRestoreProc restore);
void ASPopExceptionFrame();
ASInt32 ASGetExceptionErrorCode();
const char* ASGetExceptionText();

// Inside a handler: makes the exception this thread's error.
void NoteCurrentException();
// Leaves for the newest exception frame, so no C++ object may be alive in the caller.
[[noreturn]] void RaiseNotedError();

// The form in which a function goes into a table.
template <auto Function>
struct Thunk;

template <typename Result, typename... Arguments, Result (*Function)(Arguments...)>
struct Thunk<Function> {
  static Result Call(Arguments... arguments) {
    try {
      return Function(arguments...);
    } catch (...) {
      NoteCurrentException();
    }
    RaiseNotedError();
  }
};

}  // namespace ravelo::pdfhost
