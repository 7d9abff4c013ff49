// What a watermark shows and where. The setters of watermark_interface.h check the values.
#pragma once

#include <cstdint>
#include <string>

#include "ravelo/host/core.h"

namespace ravelo {

enum LengthUnit : uint32_t { kInch, kCentimetre, kMillimetre, kPoint };

// The point of the page, as it is shown, that a watermark keeps to. Offsets lead away from the
// anchor's edges; where it has none, to the right and downwards.
enum WatermarkAnchor : uint32_t {
  kAnchorCentre,
  kAnchorTopLeft,
  kAnchorTopRight,
  kAnchorBottomRight,
  kAnchorBottomLeft,
  kAnchorTop,
  kAnchorRight,
  kAnchorBottom,
  kAnchorLeft,
};

// On an axis that leads to the right, or upwards.
enum Side { kLowSide, kMiddle, kHighSide };

struct AnchorSides {
  Side x, y;
};

// An unknown anchor is the centre.
AnchorSides SidesOfAnchor(uint32_t anchor);

// Where the first of two facing pages lies.
enum CrossPageBinding : uint32_t { kFirstPageLeft, kFirstPageRight, kFirstPageAbove };

enum TextStyle : uint32_t { kBold = 1, kItalic = 2 };

// An unknown unit gives the smallest positive number.
double ToPoints(uint32_t unit, double value);

enum WatermarkStage { kStageStart, kStagePlacing, kStageDrawing, kStageDone };

// How much of the work, in per cent, is done when a stage begins.
constexpr int kProgressAtPlacing = 5;
constexpr int kProgressAtDrawing = 20;
constexpr int kProgressAtEnd = 100;

// Answers whether to go on. A watermark that is stopped leaves no trace on the pages.
using WatermarkProgressProc = bool (*)(int stage, double fraction, void* context);

struct CWatermarkParams {
  virtual ~CWatermarkParams() = default;

  double GetXOffsetPoints() const { return ToPoints(unit, xOffset); }
  double GetYOffsetPoints() const { return ToPoints(unit, yOffset); }
  double GetClearancePoints() const { return ToPoints(crossPageUnit, clearance); }
  double GetPositionPoints() const { return ToPoints(crossPageUnit, position); }

  // Whether to go on.
  bool ReportWatermarkProgress(WatermarkStage stage, int64_t per_cent) const {
    return !progressProc ||
           progressProc(stage, static_cast<double>(per_cent) / 100, progressContext);
  }

  bool crossPage = false;  // Split over facing pages, in place of being anchored.
  uint32_t anchor = kAnchorCentre;
  uint32_t unit = kPoint;
  double xOffset = 0;
  double yOffset = 0;

  uint32_t binding = kFirstPageLeft;
  uint32_t crossPageUnit = kPoint;
  double clearance = 0;   // From the bound edge to the cut.
  double position = 148;  // Along the bound edge.
  bool duplex = false;    // Pairs start at the second page.

  int32_t rotation = 0;  // Degrees, counter-clockwise.
  double opacity = 100;  // Per cent.
  bool background = false;
  bool viewOn = true;
  bool printOn = true;

  // The pages stamped so far; the next application goes on counting from here.
  int32_t stampCount = 0;
  int32_t sequenceBase = 0;  // Added to page numbers and page counts.
  int32_t pageParity = 0;
  std::u16string pageRangeText;
  std::u16string settingsText;  // Stored with the mark by which a watermark is known.

  WatermarkProgressProc progressProc = nullptr;
  void* progressContext = nullptr;
};

struct CTextWatermarkParams : CWatermarkParams {
  std::u16string text = u"Do Not Copy";
  std::u16string fontName = u"Arial";
  double fontSize = 72;
  uint32_t color = 0x787878;  // 0x00BBGGRR
  uint32_t style = 0;
  bool outlineOnly = false;
};

// Shows a page of another document; a picture is made into one first.
struct CImageWatermarkParams : CWatermarkParams {
  double GetImageWidthPoints() const { return ToPoints(sizeUnit, width); }
  double GetImageHeightPoints() const { return ToPoints(sizeUnit, height); }

  uint32_t sizeUnit = kPoint;
  double width = 0;
  double height = 0;
  bool keepRatio = true;
  bool coverWholePage = false;
  bool markedAreaOnly = true;
  int32_t sourcePage = 0;
  PDDoc sourceDoc = nullptr;  // Not owned.
};

}  // namespace ravelo
