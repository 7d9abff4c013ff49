#pragma once

#include <string>
#include <string_view>

#include "platform/last_error.h"

namespace ravelo::cli {

// An error as a lower-case phrase.
std::string ReasonInWords(const Error& error);

// "subject: reason", with the reason that the last error gives.
std::string WithLastError(std::string_view subject);

}  // namespace ravelo::cli
