// The cover of a package. Every call may throw a HostError.
#pragma once

#include <string>
#include <vector>

#include "platform/scoped_path.h"
#include "ravelo/host/core.h"

namespace ravelo {

// Puts a page before all others that tells a viewer which knows no packages what the file is.
void AddPackageCoverPage(PDDoc document);

struct ExtractedFile {
  std::u16string name;
  ScopedPath file;
};

// Writes each of the cover's attached files to a temporary file. False, with the last error set,
// when one of them cannot be written.
bool ExtractCoverAttachments(PDDoc cover, std::vector<ExtractedFile>& files);

}  // namespace ravelo
