#include "pdf/watermark/watermark.h"

#include "pdf/watermark/page_drawing.h"
#include "pdf/watermark/page_form.h"
#include "pdf/watermark/piece_info.h"
#include "pdf/watermark/text_form.h"
#include "pdf/watermark/watermark_layer.h"

namespace ravelo {
namespace {

FormBuilderProc OnEveryPage(CosObject form) {
  return [form](const StampContext&) { return form; };
}

void EnsureSigFlags(const CosDocument& cos) {
  const CosObject fields = cos.Root().Get("AcroForm");
  if (fields.IsDict() && fields.Get("SigFlags").IsNull()) fields.Put("SigFlags", cos.NewInteger(0));
}

}  // namespace

Error CWatermark::PrepareTextWatermark(CTextWatermarkParams& params, TextRunCache& text_runs) {
  if (params.text.empty()) return {};
  if (!CreateWatermarkResources(params)) return {WMARK_E_CANCELLED};

  const bool per_page = HasPageMacro(params.text);
  Error failure;
  FormBuilderProc builder = [&](const StampContext& context) {
    const std::u16string text = ExpandTextMacros(params.text, context);
    try {
      return AdoptForm(BuildTextForm(params, context.doc, text, text_runs, per_page),
                       params.opacity);
    } catch (const HostError& error) {
      failure = {WMARK_E_EMPTY_APPEARANCE, error.what()};
      return CosObject();
    }
  };
  if (!per_page) {
    const CosObject form = builder(context_);
    if (failure.code != 0) return failure;
    if (form.IsNull()) return {WMARK_E_EMPTY_APPEARANCE, "its macros give no text"};
    builder = OnEveryPage(form);
  }
  if (!FinishWatermark(params, {}, builder)) return {WMARK_E_CANCELLED};

  EnsureSigFlags(cos_);
  params.ReportWatermarkProgress(kStageDone, kProgressAtEnd);
  return failure;
}

Error CWatermark::PrepareImageWatermark(CImageWatermarkParams& params) {
  if (!CreateWatermarkResources(params)) return {WMARK_E_CANCELLED};

  const CosObject form = AdoptForm(
      CopyPageToForm(context_.doc, params.sourceDoc, params.sourcePage, params.markedAreaOnly),
      params.opacity);
  const FormSizing sizing = {params.GetImageWidthPoints(), params.GetImageHeightPoints(),
                             params.keepRatio, params.coverWholePage};
  if (!FinishWatermark(params, sizing, OnEveryPage(form))) return {WMARK_E_CANCELLED};

  params.ReportWatermarkProgress(kStageDone, kProgressAtEnd);
  return {};
}

// Whether to go on.
bool CWatermark::CreateWatermarkResources(const CWatermarkParams& params) {
  if (!params.ReportWatermarkProgress(kStageStart, 0)) return false;
  ocg_ = CreateWatermarkOcg(cos_, params.background, params.printOn, params.viewOn);
  ocmd_ = CreateWatermarkOcmd(cos_, ocg_);
  return params.ReportWatermarkProgress(kStagePlacing, kProgressAtPlacing);
}

// Puts the form on the layer and marks it as a watermark.
CosObject CWatermark::AdoptForm(CosObject form, double opacity) const {
  if (form.IsNull()) return form;
  // As a group it fades as a whole, and does not darken where its own marks overlap.
  if (opacity < 100) {
    form.Put("Group",
             cos_.NewDict({{"Type", cos_.NewName("Group")}, {"S", cos_.NewName("Transparency")}}));
  }
  form.Put("OC", ocmd_);
  ApplyPieceInfo(cos_, piece_info_, form);
  return form;
}

// Places and draws the forms; false when that was stopped.
bool CWatermark::FinishWatermark(CWatermarkParams& params, const FormSizing& sizing,
                                 const FormBuilderProc& builder) const {
  auto pages = StampPages(params, sizing, context_, builder);
  if (!pages || !params.ReportWatermarkProgress(kStageDrawing, kProgressAtDrawing)) return false;
  return pages->empty() || ApplyWatermarkToPages(context_.doc, params, ocg_, *pages);
}

}  // namespace ravelo
