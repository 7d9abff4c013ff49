// Describing a watermark and putting it on the pages of a document.
//
// Calls answer 0, or -1 with the last error set: kInvalidParameter for a null handle or one of the
// other type, WMARK_E_OUT_OF_RANGE for a value that is refused. A setter that fails changes
// nothing. One thread at a time may use a handle or a list.
#pragma once

#include <memory>
#include <string_view>

#include "pdf/watermark/watermark_list.h"
#include "pdf/watermark/watermark_params.h"

namespace ravelo {

enum WatermarkResult { kWatermarkDone = 0, kWatermarkFailed = -1, kWatermarkCancelled = -2 };

struct WatermarkHandle {
  uint32_t type = 0;
  std::unique_ptr<CWatermarkParams> params;

  explicit operator bool() const { return params != nullptr; }
};

// A null handle, with the last error set, for anything but a WatermarkType.
WatermarkHandle CreateWatermark(uint32_t type);

// All watermarks of one document should be given the same list; null stands for a new one. A
// cancelled application leaves the last error alone. A failed one may have stamped some pages.
int ApplyWatermark(PDDoc document, WatermarkHandle& handle, WatermarkList* list);

// A length is checked in the unit that is set at the time, and may be 200 inches at most.
int SetWatermarkAnchor(WatermarkHandle& handle, uint32_t anchor);
int SetWatermarkUnit(WatermarkHandle& handle, uint32_t unit);
int SetWatermarkXOffset(WatermarkHandle& handle, double offset);
int SetWatermarkYOffset(WatermarkHandle& handle, double offset);
int SetWatermarkRotation(WatermarkHandle& handle, int32_t degrees);  // -90 to 90.
int SetWatermarkOpacity(WatermarkHandle& handle, double per_cent);
int SetWatermarkBackground(WatermarkHandle& handle, bool background);
int SetWatermarkPageRange(WatermarkHandle& handle, std::u16string_view ranges);

int SetCrossPageWatermark(WatermarkHandle& handle, bool cross_page);
int SetCrossPageBinding(WatermarkHandle& handle, uint32_t binding);
int SetCrossPageUnit(WatermarkHandle& handle, uint32_t unit);
int SetCrossPageClearance(WatermarkHandle& handle, double clearance);
int SetCrossPagePosition(WatermarkHandle& handle, double position);
int SetCrossPageDuplex(WatermarkHandle& handle, bool duplex);

// For kTextWatermark.
int SetWatermarkText(WatermarkHandle& handle, std::u16string_view text);
int SetTextFont(WatermarkHandle& handle, std::u16string_view name);
int SetTextSize(WatermarkHandle& handle, double points);  // Above 0, up to 300.
int SetTextStyle(WatermarkHandle& handle, uint32_t style);
int SetTextColor(WatermarkHandle& handle, uint32_t color);
int SetTextOutlineOnly(WatermarkHandle& handle, bool outline_only);

// For kImageWatermark. A width or height is above 0.
int SetImageUnit(WatermarkHandle& handle, uint32_t unit);
int SetImageWidth(WatermarkHandle& handle, double width);
int SetImageHeight(WatermarkHandle& handle, double height);
int SetImageKeepRatio(WatermarkHandle& handle, bool keep_ratio);
int SetImageCoverWholePage(WatermarkHandle& handle, bool cover);
int SetImageMarkedAreaOnly(WatermarkHandle& handle, bool marked_area_only);
// The source must stay open until the watermark is applied. Null is WMARK_E_NO_DOCUMENT.
int SetImageSourcePage(WatermarkHandle& handle, PDDoc source, int32_t page);

}  // namespace ravelo
