#pragma once

#include <string>

namespace ravelo {

// The code of the user's language, such as "DEU"; "ENU" when there is no module for it.
std::u16string GetLanguageCode();

// The language module for that code.
std::u16string GetResourceDllPath();

}  // namespace ravelo
