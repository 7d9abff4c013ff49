// Structured storage: the container of the older office formats and of encrypted newer ones. Both
// questions are answered with no for bytes of any other kind.
#pragma once

#include <string_view>

namespace ravelo::office {

// Whether the storage does not open, or has content that cannot be read to its end.
bool IsCutOffStorage(std::string_view bytes);

// See LacksSummaryInformation in platform/office.h.
bool LacksSummary(std::string_view bytes);

}  // namespace ravelo::office
