// Applications distrust some kinds of file on a network, so those are printed from a local copy.
#pragma once

#include <string_view>

#include "platform/scoped_path.h"

namespace ravelo {

bool IsUnsafeFileType(std::u16string_view path);
bool IsUnsafeNetworkFile(std::u16string_view path);

// A copy in the temporary folder. It tests false, with the last error set, on failure.
ScopedPath MakeLocalCopy(std::u16string_view path);

}  // namespace ravelo
