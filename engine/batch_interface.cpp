/*
 * Implements the entries of the table through which a host creates, fills, starts and destroys
 * jobs. Both ways of creating one end in CreateJobWith, which turns the host's record into a
 * CBatchJob; the handle that the host gets is that object's base, and the other entries cast it
 * back. A source is judged by its extension, first for the kinds that need no printer driver and
 * then by asking the converter. Refusals leave their reason in the last error.
 */
#include "engine/batch_interface.h"

#include "engine/batch_job.h"
#include "engine/direct_conversion.h"
#include "engine/job_run.h"
#include "engine/sources.h"
#include "environment/siblings.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

// The kinds that do not go through the printer driver.
bool NeedsNoConverter(std::u16string_view extension) {
  return IsPdfSource(extension) || (IsDirectConvertType(extension) && GetPellixModule());
}

bool Takes(const DriverConverterGuard& converter, std::u16string_view extension) {
  // Without a converter the code set here is what Refuse later recognizes and keeps.
  return converter ? IsExtensionPrintable(*converter, extension) : Fail(DRIVER_E_NO_CONVERTER);
}

// Sets the reason, which for a kind that Pellix would take names it.
bool Refuse(std::u16string_view extension) {
  if (IsDirectConvertType(extension)) {
    return Fail(kModuleNotFound,
                "PostScript, XPS and mail need the Pellix module, which is not installed");
  }
  if (GetLastError() == DRIVER_E_NO_CONVERTER) return false;
  return Fail(kInvalidParameter, "this kind of file is not supported");
}

bool IsFileSupported(const char16_t* extension) {
  // An earlier DRIVER_E_NO_CONVERTER would otherwise pass in Refuse for the reason of this call.
  SetLastError(0);
  if (TextOrEmpty(extension).empty()) return Refuse(u"");
  if (NeedsNoConverter(extension)) return true;
  // Created at the first extension that needs it and shared by later calls; AddFile uses the job's
  // own converter instead.
  static const DriverConverterGuard shared_converter(CreateDriverConverter());
  return Takes(shared_converter, extension) || Refuse(extension);
}

// The eight entries with which both parameter records begin.
JobCallbacks SharedCallbacks(const auto& params) {
  // The order must match the record's. Entries not listed here become null, and CreateJobEx fills
  // in its own three afterwards.
  return {{params.context, params.pfnRunInThread, params.pfnJobState, params.pfnGetSettings,
           params.pfnGetDestPath, params.pfnGetPassword, params.pfnIsCancelled,
           params.pfnOnFileDone}};
}

BatchJob* CreateJobWith(const JobCallbacks& host) {
  // pfnOnProgress is not required, since ReportProgress tests it before the call.
  if (!host.pfnRunInThread || !host.pfnJobState || !host.pfnGetSettings || !host.pfnGetDestPath ||
      !host.pfnGetPassword || !host.pfnIsCancelled || !host.pfnOnFileDone) {
    return nullptr;
  }
  const auto job = std::make_shared<CBatchJob>(host);
  // The job owns itself through this reference, which keeps the raw handle valid after the local
  // pointer is gone.
  job->life.hosts_reference = job;
  return job.get();
}

BatchJob* CreateJob(const BatchJobParams* params) {
  if (!params || !params->pfnOnMessage || !params->pfnOnJobEnd) return nullptr;
  return CreateJobWith({*params});
}

BatchJob* CreateJobEx(const BatchJobParamsEx* params) {
  if (!params || !params->pfnOnReport || !params->pfnOnJobEndEx) return nullptr;
  JobCallbacks host = SharedCallbacks(*params);
  host.pfnOnProgress = params->pfnOnProgress;
  host.pfnOnReport = params->pfnOnReport;
  host.pfnOnJobEndEx = params->pfnOnJobEndEx;
  return CreateJobWith(host);
}

void DestroyJob(BatchJob* job) {
  if (job) DestroyBatchJob(static_cast<CBatchJob&>(*job));
}

void AddFile(BatchJob* handle, const char16_t* path) {
  if (!handle || !path) return;
  auto& job = static_cast<CBatchJob&>(*handle);
  // Another file might be opened in its place.
  if (!KeepsEveryUnit(path)) {
    Fail(kInvalidParameter, "the path holds units that no file name keeps");
    return;
  }
  const std::u16string extension = GetExtension(path);
  if (!NeedsNoConverter(extension) && !Takes(job.converter, extension)) {
    Refuse(extension);
    return;
  }
  // The same mutex guards the flag and the list, so no source slips in once a run has begun.
  const std::lock_guard lock(job.life.mutex);
  if (job.life.running) {
    Fail(kInvalidParameter, "the job is running, and its sources are fixed until it has ended");
    return;
  }
  job.sources.emplace_back(path);
  SetLastError(0);
}

// Gives 0 for a null job, otherwise 1 or 0 as the run's answer is true or false.
int StartJob(BatchJob* job) { return job && RunBatchJob(static_cast<CBatchJob&>(*job)); }

}  // namespace

// Filled by position, so the order must follow the fields of BatchInterface.
const BatchInterface kBatchEntries = {IsFileSupported, CreateJob, DestroyJob,
                                      AddFile,         StartJob,  CreateJobEx};

}  // namespace ravelo
