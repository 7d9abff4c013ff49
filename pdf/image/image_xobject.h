#pragma once

#include <optional>

#include "pdf/host/cos.h"
#include "pdf/image/image_converter.h"
#include "pdf/image/image_transformer.h"
#include "pdf/image/shared_streams.h"

namespace ravelo {

// The reader's loaded page as an image XObject; the converter's compression becomes the choice made
// for it. Nothing, with the last error set, when the JPEG encoder fails. Throws a HostError, or
// std::bad_alloc.
std::optional<CosObject> BuildImageXObject(ImageConverter& converter,
                                           const ImageTransformer& reader, CosDocument document,
                                           SharedStreams& shared);

}  // namespace ravelo
