// Structured storage: the container of the older office formats and of encrypted newer ones.
#pragma once

#include <string_view>

namespace ravelo::office {

bool IsStructuredStorage(std::string_view bytes);

// Whether every stream can be read to its end, which a cut-off file does not allow.
bool IsWholeStorage(std::string_view bytes);

// See LacksSummaryInformation in platform/office.h.
bool LacksSummary(std::string_view bytes);

}  // namespace ravelo::office
