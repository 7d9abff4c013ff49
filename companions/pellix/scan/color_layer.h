#pragma once

#include "companions/pellix/scan/bitmap.h"

namespace ravelo::pellix {

// A 32-bit picture reduced to about one pixel for each `cell` × `cell`, from only those pixels that
// are set in `chosen`. Where there are none the colours around run on smoothly, which costs next
// to nothing in a JPEG.
Bitmap ColorLayer(const Bitmap& picture, const Bitmap& chosen, int cell);

}  // namespace ravelo::pellix
