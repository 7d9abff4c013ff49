/*
 * Applies one watermark with the state that all watermarks of the list share, and turns host
 * errors and lack of memory into error codes.
 */
#include "pdf/watermark/watermark_list.h"

#include <new>

#include "pdf/watermark/piece_info.h"
#include "pdf/watermark/watermark.h"
#include "pdf/watermark/watermark_layer.h"

namespace ravelo {

Error WatermarkList::AddWatermark(PDDoc doc, uint32_t type, CWatermarkParams& params) {
  try {
    // Made once, so only the settingsText of the watermark that creates it is used here.
    if (piece_info_.IsNull()) {
      piece_info_ = CreateWatermarkPieceInfo(CosDocument(doc), params.settingsText);
    }
    if (!pdf_a_) pdf_a_ = IsPdfA(CosDocument(doc));
    CWatermark watermark({doc, result_path_}, piece_info_, *pdf_a_);
    if (type == kImageWatermark) {
      return watermark.PrepareImageWatermark(dynamic_cast<CImageWatermarkParams&>(params));
    }
    return watermark.PrepareTextWatermark(dynamic_cast<CTextWatermarkParams&>(params), text_runs_);
  } catch (const HostError& error) {
    return {WMARK_E_EXCEPTION, error.what()};
  } catch (const std::bad_alloc&) {
    return {kOutOfMemory};
  }
}

}  // namespace ravelo
