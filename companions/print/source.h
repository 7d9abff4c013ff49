#pragma once

#include <optional>
#include <string>

#include "companions/print/office_suite.h"

namespace ravelo::office {

// Opens a user's file, which is only ever read. LibreOffice takes whatever it does not recognise
// for text and prints pages of noise, so a file that is not what its extension promises is refused.
// Failure sets the last error, as Document::Open does.
std::optional<Document> OpenSource(const std::u16string& path, const std::string& password = {});

}  // namespace ravelo::office
