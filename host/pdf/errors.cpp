/*
 * Turns C++ exceptions into errors raised through a stack of frames. NoteCurrentException stores a
 * code and a text, which the two getters read, and RaiseNotedError then hands control to the
 * newest frame. Frames and error are kept per thread, so a frame must be popped on the thread that
 * pushed it.
 */
#include "host/pdf/errors.h"

#include <cstdio>
#include <cstdlib>
#include <qpdf/QPDFExc.hh>
#include <vector>

#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

struct Frame {
  void* environment;
  ASRestoreProc restore;
};

struct NotedError {
  ErrorCode code = ErrorCode::kInternal;
  std::string text;
};

thread_local std::vector<Frame> frames;
thread_local NotedError noted;

}  // namespace

void ThrowLastError() { throw Failure(ErrorCode::kFileAccess, LastError().detail); }

void ThrowErrno() {
  FailWithErrno();
  ThrowLastError();
}

void ASPushExceptionFrame(void* environment, ASRestoreProc restore) {
  frames.push_back({environment, restore});
}

void ASPopExceptionFrame() { frames.pop_back(); }

ASInt32 ASGetExceptionErrorCode() { return static_cast<ASInt32>(noted.code); }

// The pointer holds only until the next error is noted on this thread.
const char* ASGetExceptionText() { return noted.text.c_str(); }

// Failure and QPDFExc are std::exceptions themselves, so the general handler has to stay last.
void NoteCurrentException() {
  try {
    throw;
  } catch (const Failure& failure) {
    noted = {failure.code(), failure.what()};
  } catch (const QPDFExc& damage) {
    noted = {ErrorCode::kDamaged, "the PDF is damaged (" + damage.getMessageDetail() + ")"};
  } catch (const std::bad_alloc&) {
    noted = {ErrorCode::kNoMemory, "there is not enough memory"};
  } catch (const std::exception& other) {
    noted = {ErrorCode::kInternal, other.what()};
  }
}

void RaiseNotedError() {
  if (!frames.empty()) {
    const Frame frame = frames.back();
    // Popped before the jump, so an error raised while this one is handled goes to the next outer
    // frame. If restore returns, the process aborts below.
    frames.pop_back();
    frame.restore(frame.environment);
  }
  std::fprintf(stderr, "An error was raised outside every exception frame: %s\n",
               Printable(noted.text).c_str());
  std::abort();
}

}  // namespace ravelo::pdfhost
