/*
 * Turns the samples of a PDF picture into one gray byte per pixel, by a model chosen from the
 * color space or the number of components. Each model states its formula twice, as a function for
 * samples and as PostScript operators, and the two must be changed together. Only the function
 * clamps its result to 0 to 1.
 */
#include "companions/pellix/gray/color_model.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace ravelo::pellix {
namespace {

constexpr size_t kMaxComponents = 4;
constexpr int kMaxBits = 32;

double Luminance(const double* rgb) { return 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]; }
// A NaN fails the comparison and becomes 0.
double Unit(double value) { return value > 0 ? std::min(value, 1.0) : 0; }

constexpr ColorModel kRgb = {3, [](const double* color) { return Unit(Luminance(color)); },
                             "0.11 mul exch 0.59 mul add exch 0.3 mul add", 1};
// Black scales what the other inks leave: no ink but black at 0.5 gives 1 * 0.5 = 0.5.
constexpr ColorModel kCmyk = {
    4, [](const double* color) { return Unit(1 - Luminance(color)) * Unit(1 - color[3]); },
    "1 exch sub 4 1 roll 0.11 mul exch 0.59 mul add exch 0.3 mul add 1 exch sub mul", 1};
constexpr ColorModel kLab = {3, [](const double* color) { return Unit(color[0] / 100); },
                             "pop pop 100 div", 100};

// Samples are packed from the high bit of each byte: in 0xB4 with 2 bits each, sample 1 is 3.
uint32_t SampleAt(const char* row, size_t index, int bits) {
  if (bits == CHAR_BIT) return static_cast<uint8_t>(row[index]);
  uint32_t sample = 0;
  for (size_t bit = index * bits; bit < (index + 1) * bits; ++bit) {
    const auto byte = static_cast<uint8_t>(row[bit / CHAR_BIT]);
    sample = sample << 1 | (byte >> (CHAR_BIT - 1 - bit % CHAR_BIT) & 1);
  }
  return sample;
}

}  // namespace

std::vector<double> ColorModel::Ranges() const {
  // Only the first component's maximum varies; for Lab it is 100, and the formula ignores the
  // other two.
  std::vector<double> ranges = {0, first_maximum};
  while (ranges.size() < 2 * components) ranges.insert(ranges.end(), {0, 1});
  return ranges;
}

const ColorModel* ModelOfSpace(Object space) {
  const std::string family = NameOf(space.isArray() ? At(space, 0) : space);
  if (family == "/DeviceRGB" || family == "/RGB" || family == "/CalRGB") return &kRgb;
  if (family == "/DeviceCMYK" || family == "/CMYK") return &kCmyk;
  if (family == "/Lab") return &kLab;
  if (family != "/ICCBased") return nullptr;
  const Object profile = At(space, 1);
  // Lab is looked for first, as its 3 components would otherwise pass for RGB.
  if (NameOf(At(Get(profile, "/Alternate"), 0)) == "/Lab") return &kLab;
  return ModelOfCount(IntegerOf(Get(profile, "/N")));
}

const ColorModel* ModelOfCount(size_t components) {
  if (components == kRgb.components) return &kRgb;
  return components == kCmyk.components ? &kCmyk : nullptr;
}

std::optional<std::string> GraySamples(const ColorModel& model, const Samples& samples) {
  const auto& [data, columns, rows, bits, ranges] = samples;
  // These limits let a sample fit 32 bits and keep the row size from overflowing.
  if (bits < 1 || bits > kMaxBits || columns < 1 || columns > INT_MAX) return std::nullopt;
  // Each row is padded to whole bytes: 5 RGB pixels of 4 bits take 60 bits, hence 8 bytes.
  const size_t row_size = (columns * model.components * bits + CHAR_BIT - 1) / CHAR_BIT;
  // Dividing the data's size avoids a product of rows and row size that could wrap.
  if (ranges.size() < 2 * model.components || rows > data.size() / row_size) return std::nullopt;

  // The 64-bit 1 is needed for 32 bits, where a narrower shift would be undefined.
  const double step = 1.0 / static_cast<double>((uint64_t{1} << bits) - 1);
  std::string grays;
  grays.reserve(columns * rows);
  std::array<double, kMaxComponents> color{};
  for (size_t y = 0; y < rows; ++y) {
    const char* row = data.data() + y * row_size;
    for (size_t x = 0; x < columns; ++x) {
      for (size_t i = 0; i < model.components; ++i) {
        const double share = SampleAt(row, x * model.components + i, bits) * step;
        // Stretches the share over the component's range: a share of 0.5 in 0 to 100 is 50.
        color[i] = ranges[2 * i] + share * (ranges[2 * i + 1] - ranges[2 * i]);
      }
      grays += static_cast<char>(std::lround(model.to_gray(color.data()) * UINT8_MAX));
    }
  }
  return grays;
}

}  // namespace ravelo::pellix
