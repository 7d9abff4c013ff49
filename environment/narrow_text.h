// Passwords and progress texts cross the module's interfaces in the system's narrow encoding.
#pragma once

#include "platform/text.h"

namespace ravelo {

inline std::string WideToAnsi(std::u16string_view text) { return WideToUtf8(text); }
inline std::u16string AnsiToWide(std::string_view text) { return Utf8ToWide(text); }

}  // namespace ravelo
