// A job's life from its start to its destruction.
#pragma once

#include "engine/batch_job.h"

namespace ravelo {

// Runs the job, or starts its worker; false when no worker could be started. The job may be gone
// when this returns.
bool RunBatchJob(CBatchJob& job);

// Gives up the host's reference and waits for the worker, unless that is the caller.
void DestroyBatchJob(CBatchJob& job);

}  // namespace ravelo
