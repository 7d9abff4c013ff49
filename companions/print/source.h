#pragma once

#include <optional>
#include <string>

#include "companions/print/office_suite.h"

namespace ravelo::office {

// Opens a user's file, which is only ever read. A file that is cut off, or of no known format, is
// refused. Failure sets the last error, as Document::Open does.
std::optional<Document> OpenSource(const std::u16string& path, const std::string& password = {});

}  // namespace ravelo::office
