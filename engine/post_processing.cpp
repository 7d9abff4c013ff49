#include "engine/post_processing.h"

#include "engine/catch_failure.h"
#include "engine/helper_event.h"
#include "engine/security_setting.h"
#include "environment/installation.h"
#include "environment/siblings.h"
#include "pdf/document/document_info.h"
#include "pdf/document/open_options.h"
#include "pdf/document/save.h"
#include "pdf/host/tables.h"
#include "pdf/watermark/watermarks_from_ini.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

void ApplyWatermarks(const CBatchJob& job, PDDoc document, const std::u16string& destination) {
  const BatchSetData& set = job.set();
  if (set.WatermarkSection == 0) return;
  WatermarkList list(destination);
  const WatermarkChoices choices = {.behind = set.WatermarkBehind != 0,
                                    .firstPageOnly = set.WatermarkFirstPageOnly != 0,
                                    .opacity = set.WatermarkOpacity};
  const auto report = [&] { job.ReportFailure(Message::kWatermarkLeftOut, {destination}); };
  if (!ApplyWatermarksFromIni(list, document, FieldText(set.WatermarkIni), set.WatermarkSection,
                              choices, job.watermark_files, report)) {
    job.ReportFailureOnce(Message::kWatermarkUnavailable);
  }
  if (!list.undrawn().empty()) job.ReportCharactersLeftOut(destination, list.undrawn());
}

void RunTaggingPlugin(const std::u16string& path) {
  using AddTagsProc = void(const CoreTable* core, const char16_t* pdf, const char16_t* options);
  const Module plugin = Module::Load(GetTaggingPluginPath());
  auto* add_tags = plugin.Find<AddTagsProc>("AddTags");
  if (add_tags && host::table<CoreTable>) add_tags(host::table<CoreTable>, path.c_str(), u"");
}

// The plug-in works on the closed file.
PdfDocument Tag(PdfDocument document, const std::u16string& path, IPDFHelperEvent& sink) {
  if (!SavePdfDocument(document.get())) return nullptr;
  document.reset();
  RunTaggingPlugin(path);
  return OpenPdfWithEvent(path, sink);
}

// The open options stand in the same file, and are left out with it: without it, they would
// replace the document's own by nothing.
void ApplyDocInfoFromIni(const CBatchJob& job, PDDoc document) {
  const std::u16string ini(FieldText(job.set().DocumentInfoIni));
  DocumentInfo info;
  if (!OpenForReading(ini) || !ReadDocumentInfo(info, ini)) {
    FailUnreadable("document-information file", ini,
                   GetLastError() != 0 ? GetLastError() : kFileNotFound);
    job.ReportFailureOnce(Message::kDocumentInfoUnavailable);
    return;
  }
  ApplyDocumentInfo(info, document);
  ApplyOpenOptions(document, ReadOpenOptions(ini));
}

// A destination whose folder has gone fails as "no such file or directory", which would read as if
// the source were missing.
void NameMissingFolder(const std::u16string& destination) {
  const std::u16string folder = GetFolder(destination);
  if (!folder.empty() && GetPathKind(folder) == PathKind::kNone) {
    SetLastError(kPathNotFound, "the folder " + WideToUtf8(folder) + " is gone");
  }
}

}  // namespace

void ReportUnavailableSteps(const CBatchJob& job) {
  const BatchSetData& set = job.set();
  if ((set.Grayscale || set.Mrc || set.Searchable) && !GetPellixModule()) {
    SetLastError(kModuleNotFound, "this needs the Pellix module, which is not installed");
    if (set.Grayscale) job.ReportFailureOnce(Message::kGrayUnavailable);
    if (set.Mrc || set.Searchable) job.ReportFailureOnce(Message::kMrcUnavailable);
  }
  if (set.SecuritySection != 0 && !AsksForProtection(set)) {
    SetLastError(kInvalidParameter, "PDF/A allows no encryption");
    job.ReportFailureOnce(Message::kSecurityUnavailable);
  }
  if (set.Tagging && !Module::Load(GetTaggingPluginPath()).Find<void>("AddTags")) {
    SetLastError(kModuleNotFound, "this needs the host's tagging plug-in, which is not installed");
    job.ReportFailureOnce(Message::kTaggingUnavailable);
  }
}

int SavedVersion(const CBatchJob& job) {
  return job.settings.Mode == kModePackage ? int{kPdf17} : job.set().PdfVersion;
}

bool PostProcessPdf(const CBatchJob& job, const std::u16string& draft,
                    const std::u16string& destination, PDDoc unsaved) {
  const BatchSetData& set = job.set();
  const int version = SavedVersion(job);
  if (unsaved && (set.Tagging || IsStationaryWanted())) {  // These two need a file.
    return SavePdfAsCompatible(unsaved, draft, false, version) &&
           PostProcessPdf(job, draft, destination);
  }
  PDFHelperEvent sink(job, destination);
  PdfDocument opened = unsaved ? nullptr : OpenPdfWithEvent(draft, sink);
  PDDoc document = unsaved ? unsaved : opened.get();
  if (!document || !RemoveSecurity(document)) return false;

  ApplyStationary(draft);
  ApplyWatermarks(job, document, destination);
  if (set.Tagging) {
    opened = Tag(std::move(opened), draft, sink);
    document = opened.get();
    if (!document) return false;
  }
  if (set.UseDocumentInfo) ApplyDocInfoFromIni(job, document);
  if (!ApplySecurityFromIni(job, document)) return false;
  if (!SavePdfAsCompatible(document, draft, set.OptimizeForWeb, version)) return false;
  // A document without pages is not saved, so its file says nothing.
  if (set.OptimizeForWeb && host::PDDocGetNumPages(document) > 0 && !IsLinearizedFile(draft)) {
    const LastErrorKeeper keeper;
    SetLastError(kGeneralFailure,
                 "it cannot be linearized, or only at a cost far beyond its pages");
    job.ReportFailure(Message::kWebViewLeftOut, {destination});
  }
  return true;
}

void ReportFinishingFailure(const CBatchJob& job, const std::u16string& destination) {
  job.ReportJobMessage(Message::kFinishing, {destination});
  job.ReportFailure(Message::kFinishingFailed, {destination});
}

bool IsKeepableDestination(const std::u16string& destination) {
  if (destination.size() >= kMaxPath) {
    return Fail(kInvalidParameter, "the host's destination path has no end within its field");
  }
  return KeepsEveryUnit(destination) ||
         Fail(kInvalidParameter, "the host's destination path holds units that no file name keeps");
}

bool IsWritableDestination(const std::u16string& destination) {
  return !IsFile(destination) || CanWrite(destination) ||
         Fail(DRIVER_E_INVALID_ARG, "the destination cannot be written");
}

bool FinishResult(const CBatchJob& job, const std::u16string& draft,
                  const std::u16string& destination, PDDoc unsaved) {
  job.ReportJobMessage(Message::kFinishing, {destination});
  // Replacing the file would take no notice of its being read-only.
  if (!CatchFailure([&] { return PostProcessPdf(job, draft, destination, unsaved); }) ||
      !IsWritableDestination(destination) || !CopyFile(draft, destination)) {
    NameMissingFolder(destination);
    job.ReportFailure(Message::kFinishingFailed, {destination});
    return false;
  }
  job.ReportJobMessage(Message::kFinished, {destination});
  job.ReportFileDone(destination);
  return true;
}

}  // namespace ravelo
