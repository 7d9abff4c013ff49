#pragma once

#include <optional>

#include "companions/pellix/scan/bitmap.h"

namespace ravelo::pellix {

// A scan taken apart. All three cover the whole of it: `ink` shows where `mask` is set and `paper`
// elsewhere. The mask is sharp, and the colours have a low resolution.
struct Separation {
  Bitmap mask;
  Bitmap ink;
  Bitmap paper;
};

// Separates a 32-bit picture. Nothing when it would no longer look the same, as a photograph would
// not.
std::optional<Separation> Separate(const Bitmap& scan, double dots_per_inch);

}  // namespace ravelo::pellix
