#pragma once

#include "engine/combined/merge_pairs.h"

namespace ravelo {

// Binds the PDFs into a package, behind the shipped cover or the first of them. Null, with the
// last error set, on failure.
PdfDocument BuildPackage(const CBatchJob& job, MergePairs& pairs);

}  // namespace ravelo
