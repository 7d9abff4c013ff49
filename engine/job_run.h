// A job's life from its start to its destruction.
#pragma once

#include "engine/batch_job.h"

namespace ravelo {

// Runs the job, or starts its worker. False, with the last error set, when the job is running
// already, when a callback threw or destroyed the job first, or when no worker could be started.
// The job may be gone when this returns.
bool RunBatchJob(CBatchJob& job);

// Whether any job has been started and not yet asked its last question.
bool AnyJobRuns();

// Gives up the host's reference and waits for the worker. From one of the job's own callbacks it
// silences and cancels the job instead, and waits for nothing.
void DestroyBatchJob(CBatchJob& job);

// Waits until the threads of all workers have ended, also those of jobs that nobody holds any
// more; from within a callback, where that could never be, it does not wait.
void WaitForWorkers();

}  // namespace ravelo
