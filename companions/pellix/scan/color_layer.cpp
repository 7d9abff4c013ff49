/*
 * Averages the chosen pixels of a picture cell by cell, and colours the cells without any from
 * ever coarser grids. ColorLayer adds the pixels up in a Grid. Paint calls itself on a grid of
 * half the size, enlarges the result and writes the means of its own filled cells over it. Sums
 * and counts pass to the coarser grid, not means, so a cell weighs there by its number of pixels.
 */
#include "companions/pellix/scan/color_layer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ravelo::pellix {
namespace {

struct ColorSum {
  uint64_t red = 0;
  uint64_t green = 0;
  uint64_t blue = 0;
  uint64_t count = 0;

  void Add(const ColorSum& other) {
    red += other.red;
    green += other.green;
    blue += other.blue;
    count += other.count;
  }

  // Rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The count must
  // not be zero, so Paint tests it first.
  l_uint32 Mean() const {
    const auto mean = [&](uint64_t sum) {
      return static_cast<l_uint32>((sum + count / 2) / count);
    };
    return mean(red) << L_RED_SHIFT | mean(green) << L_GREEN_SHIFT | mean(blue) << L_BLUE_SHIFT;
  }
};

struct Grid {
  Grid(int columns, int rows)
      : width(columns), height(rows), cells(static_cast<size_t>(columns) * rows) {}
  ColorSum& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }

  int width;
  int height;
  std::vector<ColorSum> cells;
};

// Empty cells take their colour from a grid of half the size, which is filled in the same way.
Bitmap Paint(Grid grid) {
  // When no pixel is chosen at all, even the last single cell is empty and the layer keeps the
  // black of a new picture.
  Bitmap layer(pixCreate(grid.width, grid.height, 32));
  if (grid.cells.size() > 1) {
    // Rounding up keeps a place for an odd last column: 5 columns become 3, and x = 4 goes to 2.
    // The enlarged filling is then 6 wide, and the copy cuts it to 5.
    Grid coarse((grid.width + 1) / 2, (grid.height + 1) / 2);
    for (int y = 0; y < grid.height; ++y) {
      for (int x = 0; x < grid.width; ++x) coarse.At(x / 2, y / 2).Add(grid.At(x, y));
    }
    const Bitmap filling(pixScaleColor2xLI(Paint(std::move(coarse))));
    pixRasterop(layer, 0, 0, grid.width, grid.height, PIX_SRC, filling, 0, 0);
  }
  for (int y = 0; y < grid.height; ++y) {
    l_uint32* pixels = layer.Row(y);
    for (int x = 0; x < grid.width; ++x) {
      if (grid.At(x, y).count > 0) pixels[x] = grid.At(x, y).Mean();
    }
  }
  return layer;
}

}  // namespace

Bitmap ColorLayer(const Bitmap& picture, const Bitmap& chosen, int cell) {
  const int64_t width = picture.width();
  const int64_t height = picture.height();
  Grid grid(std::max(1, picture.width() / cell), std::max(1, picture.height() / cell));
  std::vector<int> column_of(width);
  // No index passes the last column: 1000 pixels in cells of 3 make 333 columns, and x = 999 falls
  // in 999 * 333 / 1000 = 332.
  for (int x = 0; x < width; ++x) column_of[x] = static_cast<int>(int64_t{x} * grid.width / width);

  for (int y = 0; y < height; ++y) {
    const l_uint32* pixels = picture.Row(y);
    const l_uint32* bits = chosen.Row(y);
    const int row = static_cast<int>(int64_t{y} * grid.height / height);
    for (int x = 0; x < width; ++x) {
      if (!GET_DATA_BIT(bits, x)) continue;
      const auto part = [&](int shift) { return static_cast<uint8_t>(pixels[x] >> shift); };
      grid.At(column_of[x], row)
          .Add({part(L_RED_SHIFT), part(L_GREEN_SHIFT), part(L_BLUE_SHIFT), 1});
    }
  }
  return Paint(std::move(grid));
}

}  // namespace ravelo::pellix
