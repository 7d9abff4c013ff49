// Why the latest failing call of this thread failed. A call that succeeds leaves it alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo {

// The platform's own codes. The engines' families are in ravelo/errors.h.
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kTooManyOpenFiles = 4;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kNotEnoughMemory = 8;
constexpr uint32_t kOutOfMemory = 14;
constexpr uint32_t kGeneralFailure = 31;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kFileExists = 80;
constexpr uint32_t kWrongPassword = 86;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kBufferOverflow = 111;
constexpr uint32_t kModuleNotFound = 126;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kTimedOut = 1460;

struct Error {
  uint32_t code = 0;
  // The reason in words, where the failing step knows more than its code says. It is shown to the
  // user after the file's name, so it is a lower-case phrase and never holds a password.
  std::string detail;
};

uint32_t GetLastError();
const Error& LastError();
void SetLastError(uint32_t code, std::string_view detail = {});

// These set the last error and return false: `if (!document) return Fail(kInvalidParameter);`
bool Fail(uint32_t code, std::string_view detail = {});
bool Fail(const Error& error);
bool FailWithErrno();

// Puts the last error back at the end of a scope, whatever happens to it in there.
class LastErrorKeeper {
 public:
  LastErrorKeeper() = default;
  LastErrorKeeper(const LastErrorKeeper&) = delete;
  LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;
  ~LastErrorKeeper() { SetLastError(kept_.code, kept_.detail); }

 private:
  Error kept_ = LastError();
};

// The text for one of the platform's own codes; empty for any other.
std::u16string GetSystemErrorText(uint32_t code);

// The same text as a phrase to follow a name: "the file was not found".
std::string GetSystemErrorPhrase(uint32_t code);

}  // namespace ravelo
