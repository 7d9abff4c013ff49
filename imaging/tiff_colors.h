#pragma once

#include "imaging/kit_image.h"
#include "imaging/tiff_file.h"

namespace ravelo {

// The selected page, at the least depth that holds it.
KitImage DecodeTiffPage(const TiffFile& file);

}  // namespace ravelo
