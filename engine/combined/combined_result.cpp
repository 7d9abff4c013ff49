#include "engine/combined/combined_result.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/combined/combine_event.h"
#include "engine/combined/packaging.h"
#include "engine/post_processing.h"
#include "engine/security_setting.h"
#include "engine/sources.h"
#include "environment/temp_names.h"
#include "pdf/document/save.h"
#include "pdf/image/image_checks_ahead.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

MergeList CreateMergeList(const MergePairs& pairs) {
  MergeList list;
  for (const MergePair& pair : pairs.list()) list.AddMergeFile(pair.pdf);
  return list;
}

PdfDocument CombineFiles(const CBatchJob& job, MergePairs& pairs) {
  PDFCombineEvent sink(job, pairs);
  const CombineEventTable events = MakeCombineEventTable(sink);
  return CreateMergeList(pairs).MergeFiles(&events, job.settings.CombineFlag);
}

PdfDocument CombineFilesAsLayers(const CBatchJob& job, MergePairs& pairs) {
  PDFCombineEvent sink(job, pairs);
  const CombineEventTable events = MakeCombineEventTable(sink);
  // One digit stands for both pages.
  const std::string placement = fmt::format("{0}{0}", job.settings.LayerPlacement);
  return CreateMergeList(pairs).MergeFilesAsLayers(placement, job.settings.LayerFlag, &events);
}

struct Method {
  PdfDocument (*join)(const CBatchJob& job, MergePairs& pairs);
  Message starting, done, failed;
};

// By mode, from kModeCombine on.
constexpr Method kMethods[] = {
    {CombineFiles, Message::kCombining, Message::kCombined, Message::kCombiningFailed},
    {CombineFilesAsLayers, Message::kLayering, Message::kLayered, Message::kLayeringFailed},
    {BuildPackage, Message::kPackaging, Message::kPackaged, Message::kPackagingFailed},
};

// A source may make way for the result only if it is a PDF that lives on in it.
bool LosesNoSource(const CBatchJob& job, const MergePairs& pairs,
                   const std::u16string& destination) {
  const bool is_other_source = std::ranges::any_of(job.sources, [&](const auto& source) {
    return !IsPdfSource(source) && IsSameFile(source, destination);
  });
  if (is_other_source) return Fail(kAccessDenied, "the destination is a source that is no PDF");
  return !pairs.IsLeftOut(destination) ||
         Fail(kAccessDenied, "the destination is a source that was left out");
}

// False when the job was cancelled.
bool AddSources(CBatchJob& job, MergePairs& pairs) {
  ImageChecksAhead checks_ahead(job.sources);
  for (size_t index = 0; index < job.sources.size(); ++index) {
    if (job.CancelIfAsked()) return false;
    checks_ahead.MoveTo(index);
    pairs.Add(job.sources[index]);
  }
  return true;
}

// Null when there is no result.
PdfDocument JoinSources(CBatchJob& job, const std::u16string& destination) {
  MergePairs pairs(job);
  if (!AddSources(job, pairs) || job.CancelIfAsked() || pairs.list().empty()) return nullptr;

  const Method& method = kMethods[job.settings.Mode - kModeCombine];
  job.ReportJobMessage(method.starting);
  PdfDocument result = method.join(job, pairs);
  if (!result || !LosesNoSource(job, pairs, destination)) {
    job.ReportFailure(method.failed);
    return nullptr;
  }
  job.ReportJobMessage(method.done);
  return result;
}

bool Deliver(const CBatchJob& job, PDDoc result, const std::u16string& destination) {
  const ScopedPath draft(MakeTempFileName(u"Kbt", u".pdf"));
  if (draft) return FinishResult(job, draft.path(), destination, result);
  ReportFinishingFailure(job, destination);
  return false;
}

// So much work is worth having even unfinished, but not without the password that it was to get,
// and not at the price of an earlier file.
void DeliverUnfinished(const CBatchJob& job, PDDoc result, const std::u16string& destination) {
  const std::optional<FileInfo> earlier = GetFileInfo(destination);
  if (AsksForProtection(job.set()) || (earlier && earlier->size > 0)) return;
  if (SavePdfAsCompatible(result, destination, false, SavedVersion(job))) {
    job.ReportFileDone(destination);
  }
}

// A host may have taken the name with an empty file.
void ReleaseName(const CBatchJob& job, const std::u16string& destination) {
  const auto is_destination = [&](const auto& source) { return IsSameFile(source, destination); };
  if (std::ranges::none_of(job.sources, is_destination)) RemoveFileIfEmpty(destination);
}

}  // namespace

bool ConvertAndMerge(CBatchJob& job) {
  if (job.sources.size() < 2) return true;
  const std::u16string destination = job.AskForDestination(GetFolder(job.sources.front()));
  if (destination.empty()) return false;
  if (!IsKeepableDestination(destination)) {
    ReportFinishingFailure(job, destination);
    return false;
  }
  // Spares the work of a result that could not be delivered.
  if (!CanProtectAsAsked(job.set())) {
    ReportFinishingFailure(job, destination);
    ReleaseName(job, destination);
    return false;
  }

  const PdfDocument result = JoinSources(job, destination);
  const bool joined = result && !job.CancelIfAsked();
  if (joined && Deliver(job, result.get(), destination)) return true;
  if (joined) {
    job.had_error = true;
    DeliverUnfinished(job, result.get(), destination);
  }
  ReleaseName(job, destination);
  return joined;
}

}  // namespace ravelo
