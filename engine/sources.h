// The roads by which one source becomes a PDF that is ready for post-processing.
#pragma once

#include <string>
#include <string_view>

#include "engine/batch_job.h"

namespace ravelo {

bool IsPdfSource(std::u16string_view path);

// Copies a PDF source and runs the set's MRC or gray pass on the copy. False, with the last error
// set and nothing reported, when the copy could not be made, or not be opened for a pass.
bool CopyPdfSource(CBatchJob& job, const std::u16string& source, const std::u16string& copy);

// Converts any other source and reports how that went. Its status is the caller's to report once
// the source has come to its end, unless the conversion failed.
bool ConvertToPdf(CBatchJob& job, const std::u16string& source, const std::u16string& destination);

// Tells the host that a source was not converted; the last error is the reason.
void ReportConversionFailure(const CBatchJob& job, const std::u16string& source);

}  // namespace ravelo
