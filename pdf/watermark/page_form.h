#pragma once

#include "pdf/host/cos.h"

namespace ravelo {

// A form XObject in `target` that looks like the page of another document as a viewer shows it:
// upright, with its annotations and without its hidden layers. Its box is the crop box, or else
// just what is marked. May throw a HostError.
CosObject CopyPageToForm(PDDoc target, PDDoc source, int page_index, bool marked_area_only);

}  // namespace ravelo
