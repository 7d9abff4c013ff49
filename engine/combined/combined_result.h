#pragma once

#include "engine/batch_job.h"

namespace ravelo {

// Makes one PDF of all sources: combined, layered or packaged, as the job's mode says. A source
// that fails is reported and left out. False when the job was cancelled or there is no result;
// fewer than two sources are nothing to do.
bool ConvertAndMerge(CBatchJob& job);

}  // namespace ravelo
