/*
 * Recognises PCX data by its first bytes, and reads a file's header or its pixels.
 */
#pragma once

#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

bool LooksLikePcx(std::string_view head);

std::optional<KitInfo> KitPcxInfo(const KitSource& source);
std::optional<KitImage> KitReadPcx(const KitSource& source, uint32_t bits);

}  // namespace ravelo
