// The containers of office documents: structured storage, for the older formats and for encrypted
// newer ones, and ZIP. Bytes of any other kind are taken as whole and have no summary to lack.
#pragma once

#include <string_view>

namespace ravelo::office {

enum class ContainerState {
  kWhole,
  // It does not open, or has content that is cut off or fails its checksum.
  kDamaged,
  // Its content would unpack to far more than a document holds. The check ends there, within a
  // bounded number of bytes unpacked, in all and for each entry.
  kTooLarge,
};

ContainerState CheckContainer(std::string_view bytes);

// See LacksSummaryInformation in platform/office.h.
bool LacksSummary(std::string_view bytes);

}  // namespace ravelo::office
