#include "pdf/image/row_class.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace ravelo {
namespace {

struct Row {
  uint8_t operator[](size_t x) const { return pixels[x * step]; }
  size_t Percent(size_t count) const { return count * 100 / width; }

  const uint8_t* pixels;
  size_t width;
  size_t step;
};

struct Statistics {
  size_t distinct = 0;  // As if the row were at least 100 pixels wide.
  size_t equal_percent = 0;
  size_t longest_run = 0;
  size_t longest_percent = 0;
  size_t peak_percent = 0;
  size_t near_peak_percent = 0;
  size_t adjacent = 0;  // Odd values that occur beside a neighbouring value.
  size_t extrema_percent = 0;
};

size_t CountDistinct(const Row& row) {
  constexpr size_t kEnough = 512;
  std::unordered_set<uint32_t> colors;
  for (size_t x = 0; x < row.width && colors.size() < kEnough; ++x) {
    const uint8_t* pixel = row.pixels + x * row.step;
    colors.insert(row.step == 3 ? pixel[0] | pixel[1] << 8 | pixel[2] << 16 : pixel[0]);
  }
  return row.width < 100 ? row.Percent(colors.size()) : colors.size();
}

void MeasureNeighbours(const Row& row, Statistics& statistics) {
  size_t equal = 0, run = 0, extrema = 0;
  for (size_t x = 1; x < row.width; ++x) {
    run = row[x] == row[x - 1] ? run + 1 : 0;
    equal += run > 0;
    statistics.longest_run = std::max(statistics.longest_run, run);
    if (x + 1 < row.width && row[x - 1] != row[x + 1]) {
      extrema +=
          row[x] < std::min(row[x - 1], row[x + 1]) || row[x] > std::max(row[x - 1], row[x + 1]);
    }
  }
  statistics.equal_percent = row.Percent(equal);
  statistics.longest_percent = row.Percent(statistics.longest_run);
  statistics.extrema_percent = row.Percent(extrema);
}

void MeasureHistogram(const Row& row, Statistics& statistics) {
  std::array<size_t, 256> counts{};
  for (size_t x = 0; x < row.width; ++x) ++counts[row[x]];

  const size_t peak = std::ranges::max_element(counts) - counts.begin();
  const size_t beside = (peak > 0 ? counts[peak - 1] : 0) + (peak < 255 ? counts[peak + 1] : 0);
  statistics.peak_percent = row.Percent(counts[peak]);
  statistics.near_peak_percent = row.Percent(counts[peak] + beside);
  for (size_t value = 1; value < 255; value += 2) {
    statistics.adjacent += counts[value] && (counts[value - 1] || counts[value + 1]);
  }
}

// The thresholds are rules of thumb, and the first rule that applies decides.
RowClass Decide(const Statistics& row) {
  using enum RowClass;
  if (row.distinct < 10 || row.longest_percent > 20) return kFlat;
  if (row.distinct > 100) return row.extrema_percent >= 2 ? kPhotograph : kSmooth;
  if (row.distinct > 40 && (row.extrema_percent > 20 || row.adjacent > 20)) return kPhotograph;
  if (row.near_peak_percent > 50) return row.distinct > 25 ? kMostlyFlat : kFlat;
  if (row.distinct > 25 && row.peak_percent < 30 && row.extrema_percent > 2 && row.adjacent > 2) {
    return kPhotograph;
  }
  if (row.distinct < 30 && (row.extrema_percent < 3 || row.adjacent < 5)) return kSmooth;
  if (row.distinct < 20 && (row.peak_percent > 30 || row.equal_percent > 50)) return kMostlyFlat;
  const bool calm = row.extrema_percent < 2 || row.adjacent < 2 || row.longest_percent > 10 ||
                    row.longest_run > 20;
  return calm ? kSmooth : kPhotograph;
}

}  // namespace

RowClass ClassifyImageRow(const uint8_t* row, uint32_t width, uint32_t bits) {
  if (width < 10 || bits < 8 || bits % 8 != 0) return RowClass::kUnknown;
  const Row samples{row, width, bits / 8};
  Statistics statistics{CountDistinct(samples)};
  MeasureNeighbours(samples, statistics);
  MeasureHistogram(samples, statistics);
  return Decide(statistics);
}

}  // namespace ravelo
