// Where a watermark lands, and what it covers.
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using Placement = Stamping;

TEST_F(Placement, AnchorsReferToThePageAsItIsShown) {
  std::vector<std::string> pages;
  for (const char* degrees : {"0", "90", "180", "270"}) {
    pages.push_back(std::string("/CropBox [30 50 190 290] /Rotate ") + degrees);
  }
  // Column and row, of three each.
  constexpr std::pair<int, int> kCells[] = {{1, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2},
                                            {1, 0}, {2, 1}, {1, 2}, {0, 1}};
  // The index in kCells is the anchor's number, so 0 is the centre and 8 the middle of the left
  // side.
  for (uint32_t anchor = 0; const auto& [column, row] : kCells) {
    WatermarkHandle flag = Flag();
    SetWatermarkAnchor(flag, anchor++);
    SetWatermarkXOffset(flag, 5);
    SetWatermarkYOffset(flag, 8);
    // The page leaves its coordinates changed.
    Stamp(PagesPdf("2 0 0 2 9 9 cm q", pages), flag);
    for (int page = 1; page <= 4; ++page) {
      SCOPED_TRACE(testing::Message() << "anchor " << anchor - 1 << ", page " << page);
      const Picture picture = Render(kOut, page);
      // The free space is shared out by column, and offsets point inwards from the right and
      // bottom edges. On a page 160 wide the 40 wide flag starts at 5, 65 or 115.
      const int left = (picture.width - 40) * column / 2 + (column == 2 ? -5 : 5);
      const int top = (picture.height - 20) * row / 2 + (row == 2 ? -8 : 8);
      EXPECT_TRUE(IsAbout(InkOf(picture), {left, top, left + 40, top + 20}));
      EXPECT_TRUE(IsAbout(AreaOf(picture, kBlue), {left, top, left + 20, top + 10}));
    }
  }
}

TEST_F(Placement, ATurnedWatermarkKeepsItsRatioAndItsOffsets) {
  WatermarkHandle flag = Flag(100, 100);
  SetWatermarkAnchor(flag, kAnchorTopLeft);
  SetWatermarkUnit(flag, kMillimetre);
  SetWatermarkXOffset(flag, 10);
  SetWatermarkRotation(flag, 30);
  Stamp(PagesPdf(""), flag);
  // Ten millimetres are 28 points. The flag fits the box as 100 by 50, and turned by 30 degrees it
  // spans 86.6 + 25 = 112 across and 50 + 43.3 = 93 down.
  EXPECT_TRUE(IsAbout(InkOf(Render(kOut)), {28, 0, 28 + 112, 93}));

  SetWatermarkRotation(flag, 90);
  Stamp(PagesPdf(""), flag);
  // A quarter turn anticlockwise brings the blue corner from the top left to the bottom left.
  EXPECT_TRUE(IsAbout(AreaOf(Render(kOut), kBlue), {28, 50, 53, 100}));
}

TEST_F(Placement, OpacityAndOrder) {
  const std::string page = PagesPdf("0 1 0 rg 100 0 100 300 re f");
  WatermarkHandle flag = Flag();
  SetWatermarkOpacity(flag, 50);
  Stamp(page, flag);
  Picture picture = Render(kOut);
  EXPECT_TRUE(IsNear(picture.At(110, 155), {128, 128, 0}));
  // The blue lies on red, which must not shine through.
  EXPECT_TRUE(IsNear(picture.At(90, 145), {128, 128, 255}));

  SetWatermarkOpacity(flag, 100);
  SetWatermarkBackground(flag, true);
  Stamp(page, flag);
  picture = Render(kOut);
  // The page's own green now covers the flag, which shows only where the page paints nothing.
  EXPECT_EQ(picture.At(110, 155), kGreen);
  EXPECT_EQ(picture.At(90, 155), kRed);
}

TEST_F(Placement, WholePage) {
  const struct {
    bool keep_ratio;
    int degrees;
    Area ink;
  } cases[] = {{false, 0, {0, 0, 200, 300}},
               {false, 20, {0, 0, 200, 300}},
               {false, -90, {0, 0, 200, 300}},
               {true, 0, {0, 100, 200, 200}},
               {false, 45, {0, 50, 200, 250}},
               // No rectangle at this angle touches all four edges.
               {false, 40, {0, 56, 200, 244}}};
  // At 20 degrees a rectangle of about 111 by 279 reaches all four edges, so the flag is stretched
  // to it. At 40 degrees it keeps its ratio of 2 to 1 instead: about 184 by 92, which spans 200 by
  // 188.
  for (const auto& [keep_ratio, degrees, ink] : cases) {
    WatermarkHandle flag = Flag(0, 0);
    SetImageCoverWholePage(flag, true);
    SetImageKeepRatio(flag, keep_ratio);
    SetWatermarkRotation(flag, degrees);
    // Covering the whole page must win over the cross-page settings, which would split the flag.
    SetCrossPageWatermark(flag, true);
    SetCrossPageDuplex(flag, true);
    Stamp(PagesPdf(""), flag);
    EXPECT_TRUE(IsAbout(InkOf(Render(kOut)), ink)) << degrees;
  }
}

TEST_F(Placement, ABoxWithoutAreaPlacesNothingAndSaysSo) {
  WatermarkHandle flat = Flag(40, 0);
  Stamp(PagesPdf(""), flat, kWatermarkFailed);
  EXPECT_EQ(GetLastError(), WMARK_E_EMPTY_APPEARANCE);
  EXPECT_THAT(PdfSource(kOut), testing::Not(testing::HasSubstr("/OCProperties")));

  WatermarkHandle blank = PageOf(PagesPdf(""), 40, 40);
  SetImageCoverWholePage(blank, true);
  Stamp(PagesPdf(""), blank, kWatermarkFailed);
  EXPECT_EQ(GetLastError(), WMARK_E_EMPTY_APPEARANCE);
  EXPECT_THAT(PdfSource(kOut), testing::Not(testing::HasSubstr("/OCProperties")));

  // A page range that selects no page asks for nothing to be drawn.
  WatermarkHandle none = Flag(40, 40);
  // The document has one page, so nothing is stamped, and that counts as done and not as a
  // failure.
  SetWatermarkPageRange(none, u"5");
  Stamp(PagesPdf(""), none);
}

class CrossPage : public Stamping {
 protected:
  // The ink of each page.
  std::vector<Area> Split(int pages, uint32_t binding, bool duplex) {
    WatermarkHandle flag = Flag(80, 40);
    SetCrossPageWatermark(flag, true);
    SetCrossPageBinding(flag, binding);
    SetCrossPageClearance(flag, 10);
    SetCrossPagePosition(flag, 30);
    SetCrossPageDuplex(flag, duplex);
    Stamp(PagesPdf("", std::vector<std::string>(pages)), flag);
    std::vector<Area> ink;
    for (int page = 1; page <= pages; ++page) ink.push_back(InkOf(Render(kOut, page)));
    return ink;
  }

  // The tilt is random.
  static constexpr int kTilt = 9;
};

TEST_F(CrossPage, TheHalvesOfAPairFitTogether) {
  const std::vector<Area> ink = Split(6, kFirstPageLeft, true);
  EXPECT_EQ(ink[0], Area{});
  EXPECT_EQ(ink[5], Area{});
  for (const int first : {1, 3}) {
    const Area left = ink[first], right = ink[first + 1];
    EXPECT_TRUE(IsAbout(left, {150, 227, 190, 270}, kTilt));
    // The cut edge lies at the clearance of 10, at 200 - 10 = 190, whatever the tilt, so it is
    // held to one pixel and not to kTilt.
    EXPECT_NEAR(left.right, 190, 1);
    // Each half is the other one turned about the centre.
    const int twice_centre = right.top + left.bottom;
    EXPECT_TRUE(IsAbout(right, {10, right.top, 200 - left.left, twice_centre - left.top}));
  }
}

TEST_F(CrossPage, WithoutDuplexEachPageSharesWithBothNeighbours) {
  std::vector<Area> ink = Split(2, kFirstPageRight, false);
  EXPECT_TRUE(IsAbout(ink[0], {10, 224, 50, 270}, kTilt));
  // The second page has ink at both sides, so its box runs from one clearance to the other.
  EXPECT_TRUE(IsAbout(ink[1], {10, 224, 190, 270}, kTilt));

  ink = Split(2, kFirstPageAbove, false);
  // With pages one above the other the cut runs across: the position of 30 counts from the left,
  // the full 80 of width is kept, and half the height of 40 stands on the bottom clearance at 290.
  EXPECT_TRUE(IsAbout(ink[0], {30, 267, 113, 290}, kTilt));
  EXPECT_NEAR(ink[1].top, 10, 1);
  EXPECT_NEAR(ink[1].bottom, 290, 1);
}

}  // namespace
}  // namespace ravelo::test
