#pragma once

#include <string>

#include "engine/batch_job.h"

namespace ravelo {

// Says once for the job what its set asks for that no result can get: passes that need a missing
// sibling module or plug-in, and a password for PDF/A.
void ReportUnavailableSteps(const CBatchJob& job);

// The version code of the job's results.
int SavedVersion(const CBatchJob& job);

// Rewrites a draft as the job's set asks: without its old security, stamped, tagged, described,
// secured and at the chosen version. `destination` is where it is going, and gives it its name.
// Failure sets the last error.
//
// A result that was made in memory comes as `unsaved`, and stays the caller's. The draft is then
// only written: saving and parsing a large document once more would take a third of the job's time.
bool PostProcessPdf(const CBatchJob& job, const std::u16string& draft,
                    const std::u16string& destination, PDDoc unsaved = nullptr);

// Tells the host that a result could not be finished, before its finishing began. The last error
// is the reason.
void ReportFinishingFailure(const CBatchJob& job, const std::u16string& destination);

// False, with the last error set, when the host's answer is no name that a file can have as it
// stands: one that fills its field without an end, or holds units that a file name cannot keep.
bool IsKeepableDestination(const std::u16string& destination);

// False, with the last error set, when the destination holds an earlier file that is read-only.
bool IsWritableDestination(const std::u16string& destination);

// Post-processes a draft, puts it at its destination, and reports how that went. A failure leaves
// the destination as it was.
bool FinishResult(const CBatchJob& job, const std::u16string& draft,
                  const std::u16string& destination, PDDoc unsaved = nullptr);

}  // namespace ravelo
