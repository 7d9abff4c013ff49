#include "companions/pellix/scan/separation.h"

#include <cmath>

#include "companions/pellix/scan/color_layer.h"

namespace ravelo::pellix {
namespace {

constexpr double kPaperResolution = 100;
constexpr int kInkCellsPerPaperCell = 2;
// Below this, the edges of a one-bit mask would show as steps.
constexpr double kLeastMaskResolution = 190;
// Ink is told from paper within a window a little wider than a stroke of text.
constexpr double kWindowsPerInch = 25;

// Differences of gray within a window. Less contrast is noise, or shows through from the back.
constexpr int kLeastContrast = 44;
constexpr int kPlainContrast = 32;
// A page of text has at least this share of plain, light paper.
constexpr double kLeastPlainShare = 0.3;
constexpr int kLeastPaperGray = 128;
// How far from the darkest to the lightest neighbour, in per cent, ink reaches, and the part of it
// that is not yet blended with paper.
constexpr int kInkReach = 55;
constexpr int kCoreReach = 35;
// A solid area whose grays vary more is a picture.
constexpr float kMaxSolidDeviation = 10;

// Each pixel with the darkest and the lightest in the window around it.
struct Surroundings {
  Bitmap gray;
  Bitmap darkest;
  Bitmap lightest;
  int window;

  // The pixels for which test(gray, darkest, lightest) holds.
  template <typename Test>
  Bitmap Where(Test test) const {
    Bitmap mask(pixCreate(gray.width(), gray.height(), 1));
    for (int y = 0, width = gray.width(); y < gray.height(); ++y) {
      const l_uint32* values = gray.Row(y);
      const l_uint32* lows = darkest.Row(y);
      const l_uint32* highs = lightest.Row(y);
      l_uint32* bits = mask.Row(y);
      for (int x = 0; x < width; ++x) {
        if (test(GET_DATA_BYTE(values, x), GET_DATA_BYTE(lows, x), GET_DATA_BYTE(highs, x))) {
          SET_DATA_BIT(bits, x);
        }
      }
    }
    return mask;
  }

  // Judging by the neighbours keeps the weight of the strokes, whatever the colours.
  Bitmap Strokes(int reach) const {
    return Where([reach](int value, int low, int high) {
      return high - low >= kLeastContrast && high - value >= kPlainContrast &&
             100 * (value - low) < reach * (high - low);
    });
  }
};

Surroundings Survey(const Bitmap& scan, int window) {
  Bitmap gray(pixConvertRGBToLuminance(scan));
  const Bitmap smooth(pixBlockconv(gray, 1, 1));
  return {std::move(gray), Bitmap(pixErodeGray(smooth, window, window)),
          Bitmap(pixDilateGray(smooth, window, window)), window};
}

bool IsMostlyPaper(const Surroundings& around) {
  const Bitmap plain = around.Where(
      [](int, int low, int high) { return high - low < kPlainContrast && low >= kLeastPaperGray; });
  float share = 0;
  pixForegroundFraction(plain, &share);
  return share >= kLeastPlainShare;
}

// Of a shape wider than the window, `strokes` has only the outline. This is the inside: what is
// joined to an outline and nearly as dark as the outlines around.
Bitmap Solids(const Bitmap& scan, const Surroundings& around, const Bitmap& strokes) {
  const Bitmap ink(pixConvertRGBToLuminance(ColorLayer(scan, strokes, around.window)));
  const Bitmap excess(pixSubtractGray(nullptr, around.gray,
                                      Bitmap(pixScaleToSize(ink, scan.width(), scan.height()))));
  const Bitmap dark(pixThresholdToBinary(excess, kLeastContrast / 2));
  pixAnd(dark, dark,
         around.Where([](int, int low, int high) { return high - low < kLeastContrast; }));
  pixOr(dark, dark, strokes);
  Bitmap solids(pixSeedfillBinary(nullptr, strokes, dark, 4));
  pixSubtract(solids, solids, strokes);
  return solids;
}

// Pictures are left to the paper, which has the finer colours.
void RemovePictures(const Bitmap& mask, const Surroundings& around) {
  const Bitmap insides(pixErodeBrick(nullptr, mask, around.window, around.window));
  const Bitmap wide_shapes(pixSeedfillBinary(nullptr, insides, mask, 8));
  PIXA* found = nullptr;
  BOXA* boxes = pixConnComp(wide_shapes, &found, 8);
  boxaDestroy(&boxes);
  const auto destroy = [](PIXA* list) { pixaDestroy(&list); };
  const std::unique_ptr<PIXA, decltype(destroy)> shapes(found);

  for (int i = 0; i < pixaGetCount(found); ++i) {
    const Bitmap shape(pixaGetPix(found, i, L_CLONE));
    int x = 0;
    int y = 0;
    pixaGetBoxGeometry(found, i, &x, &y, nullptr, nullptr);
    const Bitmap inside(pixCopy(nullptr, shape));
    pixRasterop(inside, 0, 0, shape.width(), shape.height(), PIX_SRC & PIX_DST, insides, x, y);
    float deviation = 0;
    pixGetAverageMasked(around.gray, inside, x, y, 1, L_STANDARD_DEVIATION, &deviation);
    if (deviation > kMaxSolidDeviation) {
      pixRasterop(mask, x, y, shape.width(), shape.height(), PIX_DST & PIX_NOT(PIX_SRC), shape, 0,
                  0);
    }
  }
}

}  // namespace

std::optional<Separation> Separate(const Bitmap& scan, double dots_per_inch) {
  if (dots_per_inch < kLeastMaskResolution) {
    return Separate(Bitmap(pixScaleColor2xLI(scan)), 2 * dots_per_inch);
  }
  const Surroundings around = Survey(scan, static_cast<int>(dots_per_inch / kWindowsPerInch) | 1);
  if (!IsMostlyPaper(around)) return std::nullopt;

  Bitmap mask = around.Strokes(kInkReach);
  const Bitmap solids = Solids(scan, around, mask);
  pixOr(mask, mask, solids);
  RemovePictures(mask, around);

  // The blurred rim of a stroke tells the colour of neither ink nor paper.
  const Bitmap core = around.Strokes(kCoreReach);
  pixAnd(core, pixOr(core, core, solids), mask);
  const Bitmap clear(pixDilateBrick(nullptr, mask, 3, 3));
  pixInvert(clear, clear);
  const int cell = static_cast<int>(std::lround(dots_per_inch / kPaperResolution));
  return Separation{std::move(mask), ColorLayer(scan, core, cell * kInkCellsPerPaperCell),
                    ColorLayer(scan, clear, cell)};
}

}  // namespace ravelo::pellix
