#pragma once

#include "host/pdf/content/layers.h"
#include "host/pdf/geometry.h"

namespace ravelo::pdfhost {

// The box around the paths, text, images, shadings and forms that a page's content shows, as its
// clips and its crop box cut them. kNowhere for a blank page.
Rectangle MarkedArea(const Object& page, const Layers& layers);

}  // namespace ravelo::pdfhost
