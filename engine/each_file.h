#pragma once

#include "engine/batch_job.h"

namespace ravelo {

// Makes one PDF of each source. A source that fails is reported, and the others go on. False when
// the job was cancelled.
bool ConvertEachFile(CBatchJob& job);

}  // namespace ravelo
