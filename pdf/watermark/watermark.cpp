/*
 * Runs a text or image watermark from its layer to the finished pages. Both entry points create
 * the layer, have StampPages fill pages_ with placements, check that something found a place, and
 * then draw. The layer comes first because AdoptForm refers to it in the forms, and drawing waits
 * until all placing is done, so a stop during placing leaves the page contents unmarked. A
 * progress report that returns false ends the run as cancelled.
 */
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

// As a group the form fades as a whole, and does not darken where its own marks overlap.
void SetFormTransparencyGroup(const CosDocument& cos, CosObject form, double opacity) {
  // Opacity is a percentage, and at 100 or more there is nothing to fade.
  if (opacity >= 100) return;
  form.Put("Group",
           cos.NewDict({{"Type", cos.NewName("Group")}, {"S", cos.NewName("Transparency")}}));
}

void EnsureSigFlags(const CosDocument& cos) {
  const CosObject fields = cos.Root().Get("AcroForm");
  // An existing value is kept, and a document without a form dictionary is not given one.
  if (fields.IsDict() && fields.Get("SigFlags").IsNull()) fields.Put("SigFlags", cos.NewInteger(0));
}

}  // namespace

Error CWatermark::PrepareTextWatermark(CTextWatermarkParams& params, TextRunCache& text_runs) {
  // An empty text counts as success and leaves the document without a new layer.
  if (params.text.empty()) return {};
  if (!CreateWatermarkResources(params)) return {WMARK_E_CANCELLED};
  if (Error error = StampTextWatermark(params, text_runs); error.code != 0) return error;
  // Must come before FinishWatermark, which takes an empty list of pages for success.
  if (Error error = PlacedNowhere(); error.code != 0) return error;
  if (!FinishWatermark(params)) return {WMARK_E_CANCELLED};
  EnsureSigFlags(cos_);
  params.ReportWatermarkProgress(kStageDone, kProgressAtEnd);
  // Pages whose forms could be made are drawn by now; the caller still learns of the latest one
  // that failed.
  return form_failure_;
}

Error CWatermark::PrepareImageWatermark(CImageWatermarkParams& params) {
  if (!CreateWatermarkResources(params)) return {WMARK_E_CANCELLED};
  StampImageWatermark(params);
  if (Error error = PlacedNowhere(); error.code != 0) return error;
  if (!FinishWatermark(params)) return {WMARK_E_CANCELLED};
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

Error CWatermark::StampTextWatermark(CTextWatermarkParams& params, TextRunCache& text_runs) {
  FormBuilderProc builder = [&](const StampContext& page) {
    return BuildPageTextForm(params, page, text_runs);
  };
  if (!HasPageMacro(params.text)) {
    const CosObject form = builder(context_);
    // A failed build also returns the null object, so the failure is checked first. A null form
    // without one means that the text expanded to nothing, as with a title macro in a document
    // that has no title.
    if (form_failure_.code != 0) return form_failure_;
    if (form.IsNull()) return {WMARK_E_EMPTY_APPEARANCE, "its macros give no text"};
    builder = OnEveryPage(form);
  }
  // The empty sizing has negative sizes, so the text is drawn at the form's own size.
  pages_ = StampPages(params, {}, context_, builder);
  return {};
}

void CWatermark::StampImageWatermark(CImageWatermarkParams& params) {
  const CosObject form = AdoptForm(
      CopyPageToForm(context_.doc, params.sourceDoc, params.sourcePage, params.markedAreaOnly),
      params.opacity);
  const FormSizing sizing = {params.GetImageWidthPoints(), params.GetImageHeightPoints(),
                             params.keepRatio, params.coverWholePage};
  pages_ = StampPages(params, sizing, context_, OnEveryPage(form));
}

// A watermark that was to go on pages and fits on none of them would otherwise vanish unsaid.
Error CWatermark::PlacedNowhere() const {
  // Missing pages_ means that placing was stopped, which FinishWatermark reports. An empty list
  // with nothing unplaced, as when no page is selected, is not an error.
  if (!pages_ || !pages_->pages.empty() || pages_->unplaced == 0) return {};
  if (pages_->failure.code != 0) return pages_->failure;
  return {WMARK_E_EMPTY_APPEARANCE,
          "it has no size, or no room on its pages, so it cannot be drawn"};
}

// A page whose form cannot be made does not keep the others from being stamped.
CosObject CWatermark::BuildPageTextForm(const CTextWatermarkParams& params,
                                        const StampContext& page, TextRunCache& text_runs) {
  // Expansion stands outside the try block, so a HostError from it ends the whole run instead of
  // skipping one page.
  const std::u16string text = ExpandTextMacros(params.text, page);
  try {
    // The last argument tells the cache that similar texts will follow, so it also asks for the
    // digits and can reuse its runs on later pages.
    return AdoptForm(BuildTextForm(params, page.doc, text, text_runs, HasPageMacro(params.text)),
                     params.opacity);
  } catch (const HostError& error) {
    form_failure_ = {WMARK_E_EMPTY_APPEARANCE, error.what()};
    // StampPages skips a null form without counting it as unplaced, so form_failure_ is what
    // remembers it.
    return {};
  }
}

// Puts the form on the layer and marks it as a watermark.
CosObject CWatermark::AdoptForm(CosObject form, double opacity) const {
  if (form.IsNull()) return form;
  SetFormTransparencyGroup(cos_, form, opacity);
  form.Put("OC", ocmd_);
  ApplyPieceInfo(cos_, piece_info_, form);
  return form;
}

// Draws the forms in their places; false when the placing or the drawing was stopped.
bool CWatermark::FinishWatermark(const CWatermarkParams& params) {
  // Testing pages_ first avoids another progress report after a stop.
  if (!pages_ || !params.ReportWatermarkProgress(kStageDrawing, kProgressAtDrawing)) return false;
  return pages_->pages.empty() ||
         ApplyWatermarkToPages(context_.doc, params, ocg_, pdf_a_, pages_->pages);
}

}  // namespace ravelo
