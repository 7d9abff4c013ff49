// The objects that hold one file of a package. Every call may throw a HostError.
#pragma once

#include <string>
#include <string_view>

#include "pdf/host/cos.h"

namespace ravelo {

struct PackageEntry {
  int index;  // By which viewers sort the entries.
  std::u16string path;
  std::u16string name;
};

// A file specification with the file's bytes in it. The null object, with the last error set, when
// the file is gone.
CosObject NewPackageFilespec(CosDocument document, const PackageEntry& entry);

CosObject NewUtf16TextString(CosDocument document, std::u16string_view text);

}  // namespace ravelo
