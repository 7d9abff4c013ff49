/*
 * Checks how the watermark calls turn down bad input, working on handles directly and stamping no
 * page successfully. A refused call returns kWatermarkFailed and leaves its reason in the thread's
 * last error; ErrorOf folds both into one number and so has to wrap the call at once, before
 * another call can change that error. The first test walks along the limits of the values and then
 * reads the parameters back, and the second mixes up handle kinds, documents and page numbers.
 */
#include <cmath>

#include "pdf/document/open.h"
#include "pdf/watermark/watermark_interface.h"
#include "tests/support/hosted.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using WatermarkInterface = Hosted;

// The last error of a call that failed, or 0.
uint32_t ErrorOf(int result) { return result == kWatermarkFailed ? GetLastError() : result; }

TEST_F(WatermarkInterface, RefusesValuesOutOfRangeAndKeepsTheOldOnes) {
  WatermarkHandle text = CreateWatermark(kTextWatermark);
  WatermarkHandle image = CreateWatermark(kImageWatermark);
  // A braced list is evaluated from left to right, so the unit is already inches when the offset
  // of -200 is set.
  for (const int result :
       {SetWatermarkAnchor(text, 8), SetWatermarkRotation(text, -90), SetWatermarkUnit(text, kInch),
        SetWatermarkXOffset(text, -200), SetCrossPageUnit(text, kInch), SetTextSize(text, 300),
        SetImageWidth(image, 14400), SetWatermarkOpacity(image, 0)}) {
    EXPECT_EQ(result, kWatermarkDone);
  }
  // The unit is still inches: 200.01 makes 14400.72 points, just past 14400. NAN compares false
  // with every number, so a check that merely looks for values below or above the limits would let
  // it through.
  for (const uint32_t error :
       {ErrorOf(SetWatermarkAnchor(text, 9)), ErrorOf(SetWatermarkAnchor(text, -1)),
        ErrorOf(SetWatermarkRotation(text, 91)), ErrorOf(SetWatermarkUnit(text, 4)),
        ErrorOf(SetWatermarkXOffset(text, 200.01)), ErrorOf(SetWatermarkXOffset(text, NAN)),
        ErrorOf(SetCrossPageClearance(text, 201)), ErrorOf(SetCrossPageBinding(text, 3)),
        ErrorOf(SetTextSize(text, NAN)), ErrorOf(SetTextStyle(text, 4)),
        ErrorOf(SetWatermarkOpacity(text, NAN)), ErrorOf(SetImageWidth(image, -1)),
        ErrorOf(SetTextSize(text, 0)), ErrorOf(SetImageWidth(image, 0)),
        ErrorOf(SetImageHeight(image, 0))}) {
    EXPECT_EQ(error, WMARK_E_OUT_OF_RANGE);
  }
  // The accepted anchor 8 and offset of -200 inches, times 72, have outlived the refused calls.
  EXPECT_EQ(text.params->anchor, kAnchorLeft);
  EXPECT_EQ(text.params->GetXOffsetPoints(), -14400);
}

TEST_F(WatermarkInterface, RefusesWrongHandlesAndDocuments) {
  Write("a.pdf", SamplePdf({"a"}));
  const PdfDocument document = OpenPdfWithPasswordProcs(Wide("a.pdf"));
  WatermarkHandle none = CreateWatermark(3);
  EXPECT_EQ(GetLastError(), kInvalidParameter);
  WatermarkHandle text = CreateWatermark(kTextWatermark);
  WatermarkHandle image = CreateWatermark(kImageWatermark);

  EXPECT_EQ(ErrorOf(SetWatermarkXOffset(none, 1)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(SetTextSize(image, 1000)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(SetImageSourcePage(text, document.get(), 0)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(SetImageSourcePage(image, nullptr, 7)), WMARK_E_NO_DOCUMENT);
  // Pages count from 0, so 1 is already past the end of this one-page document.
  EXPECT_EQ(ErrorOf(SetImageSourcePage(image, document.get(), 1)), WMARK_E_OUT_OF_RANGE);
  EXPECT_EQ(ErrorOf(ApplyWatermark(nullptr, text, nullptr)), WMARK_E_NO_DOCUMENT);
  EXPECT_EQ(ErrorOf(ApplyWatermark(document.get(), none, nullptr)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(ApplyWatermark(document.get(), image, nullptr)), WMARK_E_EXCEPTION);
  SetWatermarkText(text, u"%Author%");
  EXPECT_EQ(ErrorOf(ApplyWatermark(document.get(), text, nullptr)), WMARK_E_EMPTY_APPEARANCE);
}

}  // namespace
}  // namespace ravelo::test
