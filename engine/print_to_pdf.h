// The road through the printer driver.
#pragma once

#include <string>

#include "engine/batch_job.h"

namespace ravelo {

// Hands the set's choices to the driver, has the job's converter convert the source, and then signs
// the result and runs the gray pass. Failure sets the last error.
bool PrintToPdf(CBatchJob& job, const std::u16string& source, const std::u16string& destination);

}  // namespace ravelo
