#pragma once

#include <string>

#include "engine/combined/merge_pairs.h"

namespace ravelo {

// Binds the PDFs into a package, behind the shipped cover or the first of them. Failure sets the
// last error.
bool BuildPackage(const CBatchJob& job, MergePairs& pairs, const std::u16string& draft);

}  // namespace ravelo
