/*
 * Checks each value a caller sets, stores it in the parameters behind a handle, and hands the
 * filled handle to a WatermarkList to be stamped. Most setters are one call of Set, or of
 * SetLength and SetSize, which turn a length into points for the check and then go on to Set.
 * SetImageSourcePage makes its own checks, as it writes two fields. A length is checked against
 * the unit stored at that moment, so the unit has to be set first.
 */
#include "pdf/watermark/watermark_interface.h"

#include "pdf/host/routines.h"

namespace ravelo {
namespace {

using Common = CWatermarkParams;
using Text = CTextWatermarkParams;
using Image = CImageWatermarkParams;

// In points: 200 inches of 72 points each.
constexpr double kLongestLength = 14400;
constexpr double kLargestFontSize = 300;

int Refuse(uint32_t code, std::string_view detail = {}) {
  SetLastError(code, detail);
  return kWatermarkFailed;
}

// NaN is between no two numbers.
bool IsBetween(double value, double least, double most) { return value >= least && value <= most; }

// A size of 0 draws nothing, so it is out of range like one too large.
bool IsSize(double value, double most) { return value > 0 && value <= most; }

// The cast gives null for an empty handle as well as for parameters of the other type, so both end
// as kInvalidParameter, before the range is looked at. `value` has a type of its own, which lets a
// string view be assigned to a string field.
template <typename Params, typename Field>
int Set(WatermarkHandle& handle, Field Params::*field, auto value, bool in_range = true) {
  auto* params = dynamic_cast<Params*>(handle.params.get());
  if (!params) return Refuse(kInvalidParameter);
  if (!in_range) return Refuse(WMARK_E_OUT_OF_RANGE);
  params->*field = value;
  return kWatermarkDone;
}

// The length is checked in points but stored in its own unit. In inches, 200 becomes 14400 and
// passes, while 201 becomes 14472 and is refused. A failed cast counts as out of range here, yet
// Set still reports kInvalidParameter, as it tests the type first.
template <typename Params>
int SetLength(WatermarkHandle& handle, double Params::*field, uint32_t Params::*unit, double value,
              double least = 0) {
  const auto* params = dynamic_cast<const Params*>(handle.params.get());
  return Set(handle, field, value,
             params && IsBetween(ToPoints(params->*unit, value), least, kLongestLength));
}

template <typename Params>
int SetSize(WatermarkHandle& handle, double Params::*field, uint32_t Params::*unit, double value) {
  const auto* params = dynamic_cast<const Params*>(handle.params.get());
  return Set(handle, field, value,
             params && IsSize(ToPoints(params->*unit, value), kLongestLength));
}

}  // namespace

WatermarkHandle CreateWatermark(uint32_t type) {
  if (type == kTextWatermark) return {type, std::make_unique<Text>()};
  if (type == kImageWatermark) return {type, std::make_unique<Image>()};
  SetLastError(kInvalidParameter);
  return {};
}

int ApplyWatermark(PDDoc document, WatermarkHandle& handle, WatermarkList* list) {
  if (!document) return Refuse(WMARK_E_NO_DOCUMENT);
  if (!handle) return Refuse(kInvalidParameter);
  WatermarkList own_list;
  // Without a caller's list, the shared state lasts for this call only.
  const Error error = (list ? *list : own_list).AddWatermark(document, handle.type, *handle.params);
  if (error.code == WMARK_E_CANCELLED) return kWatermarkCancelled;
  return error.code == 0 ? kWatermarkDone : Refuse(error.code, error.detail);
}

int SetWatermarkAnchor(WatermarkHandle& handle, uint32_t anchor) {
  return Set(handle, &Common::anchor, anchor, anchor <= kAnchorLeft);
}

// Offsets already stored keep their number and are not checked again: 10 stored as points means
// 720 points once the unit is inches.
int SetWatermarkUnit(WatermarkHandle& handle, uint32_t unit) {
  return Set(handle, &Common::unit, unit, unit <= kPoint);
}

int SetWatermarkXOffset(WatermarkHandle& handle, double offset) {
  return SetLength(handle, &Common::xOffset, &Common::unit, offset, -kLongestLength);
}

int SetWatermarkYOffset(WatermarkHandle& handle, double offset) {
  return SetLength(handle, &Common::yOffset, &Common::unit, offset, -kLongestLength);
}

int SetWatermarkRotation(WatermarkHandle& handle, int32_t degrees) {
  return Set(handle, &Common::rotation, degrees, IsBetween(degrees, -90, 90));
}

int SetWatermarkOpacity(WatermarkHandle& handle, double per_cent) {
  return Set(handle, &Common::opacity, per_cent, IsBetween(per_cent, 0, 100));
}

int SetWatermarkBackground(WatermarkHandle& handle, bool background) {
  return Set(handle, &Common::background, background);
}

// The text is stored unparsed, so a malformed range is not refused here.
int SetWatermarkPageRange(WatermarkHandle& handle, std::u16string_view ranges) {
  return Set(handle, &Common::pageRangeText, ranges);
}

int SetCrossPageWatermark(WatermarkHandle& handle, bool cross_page) {
  return Set(handle, &Common::crossPage, cross_page);
}

int SetCrossPageBinding(WatermarkHandle& handle, uint32_t binding) {
  return Set(handle, &Common::binding, binding, binding <= kFirstPageAbove);
}

int SetCrossPageUnit(WatermarkHandle& handle, uint32_t unit) {
  return Set(handle, &Common::crossPageUnit, unit, unit <= kPoint);
}

// The cross-page unit counts here, not that of the offsets, and the default lower limit of 0
// refuses a negative clearance.
int SetCrossPageClearance(WatermarkHandle& handle, double clearance) {
  return SetLength(handle, &Common::clearance, &Common::crossPageUnit, clearance);
}

int SetCrossPagePosition(WatermarkHandle& handle, double position) {
  return SetLength(handle, &Common::position, &Common::crossPageUnit, position);
}

int SetCrossPageDuplex(WatermarkHandle& handle, bool duplex) {
  return Set(handle, &Common::duplex, duplex);
}

int SetWatermarkText(WatermarkHandle& handle, std::u16string_view text) {
  return Set(handle, &Text::text, text);
}

int SetTextFont(WatermarkHandle& handle, std::u16string_view name) {
  return Set(handle, &Text::fontName, name);
}

int SetTextSize(WatermarkHandle& handle, double points) {
  return Set(handle, &Text::fontSize, points, IsSize(points, kLargestFontSize));
}

// Both flags together make 3, so 0 to 3 pass and 4 is refused.
int SetTextStyle(WatermarkHandle& handle, uint32_t style) {
  return Set(handle, &Text::style, style, style <= (kBold | kItalic));
}

int SetTextColor(WatermarkHandle& handle, uint32_t color) {
  return Set(handle, &Text::color, color);
}

int SetTextOutlineOnly(WatermarkHandle& handle, bool outline_only) {
  return Set(handle, &Text::outlineOnly, outline_only);
}

int SetImageUnit(WatermarkHandle& handle, uint32_t unit) {
  return Set(handle, &Image::sizeUnit, unit, unit <= kPoint);
}

// The field starts as 0, but 0 is refused here, so this setter cannot bring back the initial
// state.
int SetImageWidth(WatermarkHandle& handle, double width) {
  return SetSize(handle, &Image::width, &Image::sizeUnit, width);
}

int SetImageHeight(WatermarkHandle& handle, double height) {
  return SetSize(handle, &Image::height, &Image::sizeUnit, height);
}

int SetImageKeepRatio(WatermarkHandle& handle, bool keep_ratio) {
  return Set(handle, &Image::keepRatio, keep_ratio);
}

int SetImageCoverWholePage(WatermarkHandle& handle, bool cover) {
  return Set(handle, &Image::coverWholePage, cover);
}

int SetImageMarkedAreaOnly(WatermarkHandle& handle, bool marked_area_only) {
  return Set(handle, &Image::markedAreaOnly, marked_area_only);
}

int SetImageSourcePage(WatermarkHandle& handle, PDDoc source, int32_t page) {
  auto* params = dynamic_cast<Image*>(handle.params.get());
  if (!params) return Refuse(kInvalidParameter);
  if (!source) return Refuse(WMARK_E_NO_DOCUMENT);
  // Stays 0 if the host call fails, so any page is then refused. Pages count from 0: a source of 3
  // pages takes 0 to 2.
  int count = 0;
  IgnoreHostError([&] { count = host::PDDocGetNumPages(source); });
  if (page < 0 || page >= count) return Refuse(WMARK_E_OUT_OF_RANGE);
  params->sourceDoc = source;
  params->sourcePage = page;
  return kWatermarkDone;
}

}  // namespace ravelo
