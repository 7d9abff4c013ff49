#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

bool LooksLikeWbmp(std::string_view head, uint64_t file_size);

// One bit a pixel.
std::optional<KitImage> KitReadWbmp(const KitSource& source);

}  // namespace ravelo
