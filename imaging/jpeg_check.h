// The check behind KitCheckJpeg, over bytes in memory, for the kit's own read-ahead.
#pragma once

#include <cstdint>
#include <string_view>

namespace ravelo {

// Refuses the image by throwing the KitFailure that KitCheckJpeg reports.
void CheckJpeg(std::string_view bytes);

// A light image is checked a few rows of blocks at a time: it has one scan, whereas the
// coefficients of all the others are kept, at two bytes a sample. The pixels are a bound as well.
constexpr uint64_t kMostPixelsOfALightJpeg = 50'000'000;
// False also for bytes whose header does not read.
bool IsLightJpeg(std::string_view bytes);

}  // namespace ravelo
