// One conversion by a driver converter: the checks, the print job and its retries.

#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/office.h"
#include "platform/paths.h"
#include "printing/driver_converter.h"
#include "printing/file_kinds.h"
#include "printing/print_job.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

constexpr int kMostRetries = 3;

bool CheckSource(CDriverConverter& converter, const std::u16string& source) {
  if (source.empty()) return Fail(DRIVER_E_INVALID_ARG);
  if (!IsFilePrintable(converter, source)) {
    // Only a source that is not a file gets a detail, namely why there is none; for a file of the
    // wrong kind the error code says enough.
    return Fail(DRIVER_E_NOT_PRINTABLE, IsFile(source) ? "" : WhyNoFile(source));
  }
  const std::optional<FileInfo> info = GetFileInfo(source);
  if (!info) return false;
  if (info->size == 0) return Fail(DRIVER_E_EMPTY_SOURCE);
  // Opening the file here reports an unreadable source before any print job is made.
  return OpenForReading(source) || Fail(DRIVER_E_SOURCE_UNREADABLE, LastError().detail);
}

bool CheckDestination(const std::u16string& source, const std::u16string& destination) {
  // Nothing is there yet, so nothing can be overwritten and the checks below do not apply.
  if (GetPathKind(destination) == PathKind::kNone) return true;
  if (IsSameFile(source, destination)) {
    return Fail(DRIVER_E_INVALID_ARG, "the destination is the source itself");
  }
  // A folder at the destination fails here too, since it is not a file.
  return (IsFile(destination) && CanWrite(destination)) ||
         Fail(DRIVER_E_INVALID_ARG, "the destination cannot be written");
}

// Runs the same job up to four times: the first try and three retries. Only a Word file that timed
// out is tried again, and only after the idle helpers have been ended; any other failure returns
// at once with its last error.
bool RunWithRetries(CPrintJob& job, const DriverIniFiles& ini_files) {
  for (int retries = 0; !RunPrintJob(job, ini_files); ++retries) {
    const bool worth_retrying =
        GetLastError() == DRIVER_E_TIMEOUT && retries < kMostRetries && IsWordFile(job.source);
    if (!worth_retrying || !KillApplicationForRetry(job.source)) return false;
  }
  return true;
}

}  // namespace

bool ConvertFileByDriver(CDriverConverter& converter, const std::u16string& source,
                         const std::u16string& destination, const DriverIniFiles& ini_files,
                         const DriverEventTable* events) {
  if (!converter.initialized) return Fail(DRIVER_E_NOT_INITIALIZED);
  if (!CheckSource(converter, source) || !CheckDestination(source, destination)) return false;
  // Comes after CheckSource, so the presentation is known to exist and to hold data before its
  // summary information is looked for.
  if (IsPresentationFile(source) && LacksSummaryInformation(source, converter.timeout)) {
    return Fail(DRIVER_E_PRESENTATION_NO_PROPERTIES);
  }
  // The guard owns the job on every way out, and a null job means that creating it failed.
  const PrintJobGuard job = CreatePrintJob(converter, source, destination, events);
  return job && RunWithRetries(*job, ini_files);
}

}  // namespace ravelo
