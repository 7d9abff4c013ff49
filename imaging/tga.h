#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

bool LooksLikeTga(std::string_view head);

std::optional<KitInfo> KitTgaInfo(const KitSource& source);

// A file that declares no alpha is opaque, whatever its spare bits hold.
std::optional<KitImage> KitReadTga(const KitSource& source, uint32_t bits);

}  // namespace ravelo
