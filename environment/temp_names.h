#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo {

// Takes a name in the draft folder, such as "Kbt1F3A.pdf", by creating a file of these bytes,
// which the caller removes (see ScopedPath). No two threads or processes get the same name. The
// result is empty, with the last error set, when no file can be created.
std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                std::string_view bytes = {});

// Tells other jobs, until the descriptor is closed, that the temporary folder is in use. A job that
// finds itself alone first removes the drafts of those that were killed: they can be large, and are
// not encrypted.
Descriptor EnterTempFolder();

}  // namespace ravelo
