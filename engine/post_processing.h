#pragma once

#include <string>

#include "engine/batch_job.h"

namespace ravelo {

// Rewrites a draft as the job's set asks: without its old security, stamped, tagged, described,
// secured and at the chosen version. `destination` is where it is going, and gives it its name.
// Failure sets the last error.
bool PostProcessPdf(const CBatchJob& job, const std::u16string& draft,
                    const std::u16string& destination);

// Post-processes a draft, puts it at its destination, and reports how that went. A failure leaves
// the destination as it was.
bool FinishResult(const CBatchJob& job, const std::u16string& draft,
                  const std::u16string& destination);

}  // namespace ravelo
