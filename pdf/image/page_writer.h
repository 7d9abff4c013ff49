#pragma once

#include "pdf/host/cos.h"
#include "pdf/image/image_page.h"
#include "pdf/image/shared_streams.h"

namespace ravelo {

// Appends a page that the image fills, the right way up. Throws a HostError.
void AddImagePage(PDDoc document, CosObject image, const ImagePage& page, uint32_t pdf_version,
                  SharedStreams& shared);

}  // namespace ravelo
