#pragma once

#include <memory>
#include <string_view>

#include "pdf/image/image_transformer.h"

namespace ravelo {

// The kit's guess from the file's data, corrected by its extension. It is unknown also for a file
// that cannot be opened.
ImageType DetectImageType(std::u16string_view path);

// Null when no reader takes the file.
std::unique_ptr<ImageTransformer> CreateTransformer(std::u16string_view path);

}  // namespace ravelo
