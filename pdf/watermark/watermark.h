#pragma once

#include "pdf/watermark/stamp_pages.h"
#include "pdf/watermark/text_runs.h"

namespace ravelo {

// The work on one watermark: its layer, its forms, their places, and the drawing. It answers 0 or
// a WMARK_E_ code, and may throw a HostError. No page changes before all is ready to be drawn.
class CWatermark {
 public:
  // `context` names the document; `pdf_a` is IsPdfA of it.
  CWatermark(const StampContext& context, CosObject piece_info, bool pdf_a)
      : context_(context), cos_(context.doc), piece_info_(piece_info), pdf_a_(pdf_a) {}

  Error PrepareTextWatermark(CTextWatermarkParams& params, TextRunCache& text_runs);
  Error PrepareImageWatermark(CImageWatermarkParams& params);

 private:
  bool CreateWatermarkResources(const CWatermarkParams& params);
  Error StampTextWatermark(CTextWatermarkParams& params, TextRunCache& text_runs);
  void StampImageWatermark(CImageWatermarkParams& params);
  CosObject BuildPageTextForm(const CTextWatermarkParams& params, const StampContext& page,
                              TextRunCache& text_runs);
  CosObject AdoptForm(CosObject form, double opacity) const;
  Error PlacedNowhere() const;
  bool FinishWatermark(const CWatermarkParams& params);

  StampContext context_;
  CosDocument cos_;
  CosObject piece_info_;
  bool pdf_a_;
  CosObject ocg_;
  CosObject ocmd_;
  std::optional<StampedPages> pages_;  // None when the placing was stopped.
  Error form_failure_;                 // Why the latest text form that failed could not be made.
};

}  // namespace ravelo
