#include "platform/last_error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

thread_local Error last_error;

struct SystemError {
  uint32_t code;
  int error_number;
  const char16_t* text;
};

constexpr SystemError kSystemErrors[] = {
    {kFileNotFound, ENOENT, u"The file was not found.\n"},
    {kPathNotFound, ENOTDIR, u"The folder was not found.\n"},
    {kTooManyOpenFiles, EMFILE, u"Too many files are open.\n"},
    {kAccessDenied, EACCES, u"Access is denied.\n"},
    {kInvalidHandle, EBADF, u"The handle is invalid.\n"},
    {kNotEnoughMemory, ENOMEM, u"There is not enough memory.\n"},
    {kOutOfMemory, ENOMEM, u"There is not enough memory.\n"},
    {kGeneralFailure, EIO, u"The operation failed.\n"},
    {kSharingViolation, EBUSY, u"The file is in use or cannot be written.\n"},
    {kFileExists, EEXIST, u"The file exists already.\n"},
    {kInvalidParameter, EINVAL, u"An argument is invalid.\n"},
    {kBufferOverflow, ENAMETOOLONG, u"The file name is too long.\n"},
    {kDiskFull, ENOSPC, u"The disk is full.\n"},
    {kTimedOut, ETIMEDOUT, u"The operation took too long.\n"},
};

}  // namespace

uint32_t GetLastError() { return last_error.code; }

const Error& LastError() { return last_error; }

void SetLastError(uint32_t code, std::string_view detail) {
  last_error = {code, std::string(detail)};
}

bool Fail(uint32_t code, std::string_view detail) {
  SetLastError(code, detail);
  return false;
}

bool Fail(const Error& error) { return Fail(error.code, error.detail); }

bool FailWithErrno() {
  const int error_number = errno;
  const auto* known = std::ranges::find(kSystemErrors, error_number, &SystemError::error_number);
  std::string detail = std::generic_category().message(error_number);
  detail[0] = static_cast<char>(std::tolower(detail[0]));
  return Fail(known == std::end(kSystemErrors) ? kGeneralFailure : known->code, detail);
}

std::u16string GetSystemErrorText(uint32_t code) {
  const auto* known = std::ranges::find(kSystemErrors, code, &SystemError::code);
  return known == std::end(kSystemErrors) ? u"" : known->text;
}

std::string GetSystemErrorPhrase(uint32_t code) {
  std::string sentence = WideToUtf8(GetSystemErrorText(code));
  if (sentence.empty()) return sentence;
  sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
  return sentence.substr(0, sentence.rfind('.'));
}

}  // namespace ravelo

uint32_t RaveloLastErrorCode() { return ravelo::GetLastError(); }

const char* RaveloLastErrorDetail() { return ravelo::LastError().detail.c_str(); }
