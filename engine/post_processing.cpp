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
#include "platform/files.h"
#include "platform/text.h"

namespace ravelo {
namespace {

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

void ApplyDocInfoFromIni(PDDoc document, const std::u16string& ini) {
  if (DocumentInfo info; ReadDocumentInfo(info, ini)) ApplyDocumentInfo(info, document);
}

}  // namespace

bool PostProcessPdf(const CBatchJob& job, const std::u16string& draft,
                    const std::u16string& destination) {
  const BatchSetData& set = job.set();
  PDFHelperEvent sink(job, destination);
  PdfDocument document = OpenPdfWithEvent(draft, sink);
  if (!document || !RemoveSecurity(document.get())) return false;

  ApplyStationary(draft);
  if (set.Tagging) {
    document = Tag(std::move(document), draft, sink);
    if (!document) return false;
  }
  if (set.UseDocumentInfo) {
    const std::u16string ini(FieldText(set.DocumentInfoIni));
    ApplyDocInfoFromIni(document.get(), ini);
    ApplyOpenOptions(document.get(), ReadOpenOptions(ini));
  }
  if (!ApplySecurityFromIni(document.get(), set)) return false;

  const int version = job.settings.Mode == kModePackage ? int{kPdf17} : set.PdfVersion;
  return SavePdfAsCompatible(document.get(), u"", set.OptimizeForWeb, version);
}

bool FinishResult(const CBatchJob& job, const std::u16string& draft,
                  const std::u16string& destination) {
  job.ReportJobMessage(Message::kFinishing, {destination});
  if (!CatchFailure([&] { return PostProcessPdf(job, draft, destination); }) ||
      !CopyFile(draft, destination)) {
    job.ReportFailure(Message::kFinishingFailed, {destination});
    return false;
  }
  job.ReportJobMessage(Message::kFinished, {destination});
  job.callbacks.pfnOnFileDone(destination.c_str(), job.callbacks.context);
  return true;
}

}  // namespace ravelo
