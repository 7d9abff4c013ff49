#include "pdf/host/guarded_call.h"

namespace ravelo::host {

void RestoreExceptionFrame(void* environment) {
  std::longjmp(*static_cast<std::jmp_buf*>(environment), 1);
}

void ThrowRaisedError() {
  throw HostError(table<CoreTable>->ASGetExceptionErrorCode(),
                  table<CoreTable>->ASGetExceptionText());
}

void ThrowMissingRoutine() { throw HostError(0, "the host lacks a PDF routine"); }

}  // namespace ravelo::host
