// The arithmetic of turning a colour into a gray.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/pellix/pdf/objects.h"

namespace ravelo::pellix {

// A way of giving a colour by its components.
struct ColorModel {
  size_t components;
  // From 0 for black to 1 for white.
  double (*to_gray)(const double* color);
  // The same as PostScript calculator code.
  const char* calculator;
  // Components run from 0 to 1, but the first may run further.
  double first_maximum;

  std::vector<double> Ranges() const;
};

// Null for a space that is gray already, and for those that refer to another space.
const ColorModel* ModelOfSpace(Object space);

// RGB for three components, CMYK for four, else null.
const ColorModel* ModelOfCount(size_t components);

// A table of colours with each row starting on a byte, as images, palettes and sampled functions
// have them. `ranges` holds the values of each component's least and greatest sample.
struct Samples {
  std::string_view data;
  size_t columns;
  size_t rows;
  int bits;
  std::vector<double> ranges;
};

// A byte for each colour; nothing when the table is too short or its layout impossible.
std::optional<std::string> GraySamples(const ColorModel& model, const Samples& samples);

}  // namespace ravelo::pellix
