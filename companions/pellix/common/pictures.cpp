#include "companions/pellix/common/pictures.h"

#include <leptonica/allheaders.h>

#include <string>

namespace ravelo::pellix {

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
  // Leptonica takes it for granted that a file holds a whole header.
  constexpr size_t kLongestHeader = 64;
  std::string padded;
  if (bytes.size() < kLongestHeader) {
    padded = std::string(bytes).append(kLongestHeader - bytes.size(), '\0');
    bytes = padded;
  }
  const auto* data = reinterpret_cast<const l_uint8*>(bytes.data());
  PictureHeader header{IFF_UNKNOWN, 0, 0, 0, 0};
  if (findFileFormatBuffer(data, &header.format) != 0 || header.format == IFF_UNKNOWN ||
      pixReadHeaderMem(data, bytes.size(), nullptr, &header.width, &header.height,
                       &header.bits_per_sample, &header.samples_per_pixel, nullptr) != 0 ||
      header.width < 1 || header.height < 1) {
    return std::nullopt;
  }
  return header;
}

}  // namespace ravelo::pellix
