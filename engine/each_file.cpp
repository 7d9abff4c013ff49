#include "engine/each_file.h"

#include "engine/post_processing.h"
#include "engine/security_setting.h"
#include "engine/sources.h"
#include "environment/temp_names.h"
#include "pdf/image/image_checks_ahead.h"
#include "platform/files.h"
#include "platform/scoped_path.h"
#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

// A PDF may be finished in place, but no other source may make way for its own result.
bool IsUsableDestination(const std::u16string& source, const std::u16string& destination) {
  if (!IsPdfSource(source) && IsSameFile(source, destination)) {
    return Fail(DRIVER_E_INVALID_ARG, "the destination is the source itself");
  }
  return IsWritableDestination(destination);
}

// All the work is done on a draft in the temporary folder. So the destination only ever holds its
// earlier file or the finished result, never one that still lacks its stamp or its password.
bool ConvertOneFile(CBatchJob& job, const std::u16string& source,
                    const std::u16string& destination) {
  const bool is_pdf = IsPdfSource(source);
  // Spares the work of a result that could not be delivered.
  if (!IsKeepableDestination(destination) || !CanProtectAsAsked(job.set())) {
    if (!is_pdf) job.ReportJobMessage(Message::kConverting, {source});
    ReportFinishingFailure(job, destination);
    job.ReportSourceStatus(source, kStatusFailed);
    return false;
  }
  const ScopedPath draft(MakeTempFileName(u"Kbt", u".pdf"));
  if (is_pdf) {
    if (!draft || !IsUsableDestination(source, destination) ||
        !CopyPdfSource(job, source, draft.path())) {
      ReportFinishingFailure(job, destination);
      return false;
    }
  } else if (!draft || !IsUsableDestination(source, destination)) {
    job.ReportJobMessage(Message::kConverting, {source});
    ReportConversionFailure(job, source);
    return false;
  } else if (!ConvertToPdf(job, source, draft.path())) {
    return false;
  }
  const CurrentFileScope current_file(job, source);
  const bool finished = FinishResult(job, draft.path(), destination);
  if (!is_pdf) job.ReportSourceStatus(source, finished ? kStatusDone : kStatusFailed);
  return finished;
}

}  // namespace

bool ConvertEachFile(CBatchJob& job) {
  ImageChecksAhead checks_ahead(job.sources);
  for (size_t index = 0; index < job.sources.size(); ++index) {
    if (job.CancelIfAsked()) return false;
    checks_ahead.MoveTo(index);
    const std::u16string& source = job.sources[index];
    const std::u16string destination = job.AskForDestination(source);
    if (destination.empty()) continue;

    SetLastError(0);
    if (ConvertOneFile(job, source, destination)) continue;
    job.had_error = true;
    // A host may have taken the name with an empty file. A name that is not kept is no file's.
    if (KeepsEveryUnit(destination) && !IsSameFile(source, destination)) {
      RemoveFileIfEmpty(destination);
    }
  }
  return true;
}

}  // namespace ravelo
