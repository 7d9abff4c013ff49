// The containers of office documents: structured storage, for the older formats and for encrypted
// newer ones, and ZIP. Both questions are answered with no for bytes of any other kind.
#pragma once

#include <string_view>

namespace ravelo::office {

// Whether the container does not open, or has content that is cut off or fails its checksum.
bool IsDamagedContainer(std::string_view bytes);

// See LacksSummaryInformation in platform/office.h.
bool LacksSummary(std::string_view bytes);

}  // namespace ravelo::office
