// Structured storage: the container of the older office formats and of encrypted newer ones.
#pragma once

#include <string_view>

namespace ravelo::office {

bool IsStructuredStorage(std::string_view bytes);

// Whether it holds a document whose streams can be read to their end, unlike a cut-off file's.
bool IsWholeStorage(std::string_view bytes);

// See LacksSummaryInformation in platform/office.h.
bool LacksSummary(std::string_view bytes);

}  // namespace ravelo::office
