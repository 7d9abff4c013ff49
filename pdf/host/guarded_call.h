// The host reports an error by a longjmp, which must never cross a C++ object. So each call of the
// host gets an exception frame of its own, right here, and a raised error goes on as a HostError.
#pragma once

#include <csetjmp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "pdf/host/tables.h"
#include "platform/last_error.h"
#include "ravelo/errors.h"

namespace ravelo {

class HostError : public std::runtime_error {
 public:
  HostError(ASInt32 code, const std::string& text) : std::runtime_error(text), code_(code) {}

  // The code as a last error.
  uint32_t last_error() const { return HOST_E_EXCEPTION | static_cast<uint32_t>(code_); }

 private:
  ASInt32 code_;
};

// Runs `work`. After a host error the answer is false, and the last error is `code` or else the
// host's own, with the host's words as its detail.
template <typename Work>
bool CatchHostError(uint32_t code, const Work& work) {
  try {
    work();
    return true;
  } catch (const HostError& error) {
    return Fail(code != 0 ? code : error.last_error(), error.what());
  }
}

template <typename Work>
bool CatchHostError(const Work& work) {
  return CatchHostError(0, work);
}

// The same for work whose failure is no reason for anything: the last error stays.
template <typename Work>
bool IgnoreHostError(const Work& work) {
  try {
    work();
    return true;
  } catch (const HostError&) {
    return false;
  }
}

namespace host {

[[noreturn]] void RestoreExceptionFrame(void* environment);
[[noreturn]] void ThrowRaisedError();
[[noreturn]] void ThrowMissingRoutine(const char* name);

// Stands for one entry of a table, and is called like it. Calling an entry that the host left
// null throws a HostError that names it.
template <auto Entry>
struct Routine;

template <typename Table, typename Result, typename... Arguments,
          Result (*Table::*Entry)(Arguments...)>
struct Routine<Entry> {
  // Whether the host has the routine.
  bool offered() const { return table<Table> && table<Table>->*Entry; }

  [[gnu::noinline]] Result operator()(Arguments... arguments) const {
    if (!offered()) ThrowMissingRoutine(name);
    std::jmp_buf environment;
    table<CoreTable>->ASPushExceptionFrame(&environment, RestoreExceptionFrame);
    if (setjmp(environment) != 0) ThrowRaisedError();
    if constexpr (std::is_void_v<Result>) {
      (table<Table>->*Entry)(arguments...);
      table<CoreTable>->ASPopExceptionFrame();
    } else {
      const Result result = (table<Table>->*Entry)(arguments...);
      table<CoreTable>->ASPopExceptionFrame();
      return result;
    }
  }

  const char* name;
};

}  // namespace host
}  // namespace ravelo
