#include "pdf/host/guarded_call.h"

#include <fmt/core.h>

namespace ravelo::host {

void RestoreExceptionFrame(void* environment) {
  std::longjmp(*static_cast<std::jmp_buf*>(environment), 1);
}

void ThrowRaisedError() {
  const char* text =
      table<CoreTable>->ASGetExceptionText ? table<CoreTable>->ASGetExceptionText() : nullptr;
  throw HostError(table<CoreTable>->ASGetExceptionErrorCode(),
                  text ? text : "the PDF host failed without saying why");
}

void ThrowMissingRoutine(const char* name) {
  throw HostError(0, fmt::format("the host has no PDF routine {}", name));
}

}  // namespace ravelo::host
