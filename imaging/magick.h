// The formats that ImageMagick decodes. Its library takes longer to load than a small PDF takes to
// convert, so it sits in a module of its own that is loaded on first need.
#pragma once

#include <string_view>

#include "imaging/kit_image.h"

namespace ravelo {

struct MagickRequest {
  std::string_view bytes;
  const char* coder;  // Fixed by the caller; the data never choose it.
  // 8 for an image with a palette or in gray, 24, or 32 where the file declares alpha.
  uint32_t bits = 24;
  size_t scene = 0;
};

// Throws a KitFailure. The caller has checked the size that the header claims.
KitImage DecodeWithMagick(const MagickRequest& request);

// The module's one export, which does the same.
using MagickDecodeProc = void(const MagickRequest& request, KitImage& image);

}  // namespace ravelo
