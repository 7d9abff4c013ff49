// The nine points of a page that the position picker offers, row by row. Its picture is a grid of
// five by five, whose corners, edge middles and centre are the cells.
#pragma once

namespace ravelo {

struct PositionCell {
  int position;  // As in BatchJobSettings::LayerPlacement.
  int caption;   // A string of the language module.
  int picture;   // The first of its three scales in the skin module.
};

inline constexpr PositionCell kPositionCells[] = {
    {1, 82, 141}, {5, 86, 138}, {2, 83, 144},  //
    {8, 89, 129}, {0, 90, 126}, {6, 87, 132},  //
    {4, 85, 120}, {7, 88, 117}, {3, 84, 123},
};

constexpr int kCellsPerRow = 3;
constexpr int kGridSize = 5;

constexpr int GridColumn(int cell) { return 2 * (cell % kCellsPerRow); }
constexpr int GridRow(int cell) { return 2 * (cell / kCellsPerRow); }

}  // namespace ravelo
