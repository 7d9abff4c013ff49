#include "companions/pellix/mail/picture.h"

#include <fmt/core.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>

#include "companions/pellix/common/glib_owner.h"

namespace ravelo::pellix {
namespace {

constexpr double kTextHeight = 880;

const char* MediaType(int format) {
  if (format == IFF_JFIF_JPEG) return "jpeg";
  if (format == IFF_PNG) return "png";
  if (format == IFF_GIF) return "gif";
  if (format == IFF_BMP) return "bmp";
  if (format == IFF_WEBP) return "webp";
  return L_FORMAT_IS_TIFF(format) ? "tiff" : nullptr;
}

}  // namespace

std::string PictureElement(const std::string& bytes, int wanted_width) {
  // Leptonica takes it for granted that a file holds a whole header.
  constexpr size_t kLongestHeader = 64;
  std::string padded = bytes;
  padded.resize(std::max(bytes.size(), kLongestHeader));
  const auto* data = reinterpret_cast<const l_uint8*>(padded.data());
  int format = IFF_UNKNOWN;
  int width = 0;
  int height = 0;
  if (findFileFormatBuffer(data, &format) != 0 || !MediaType(format) ||
      pixReadHeaderMem(data, padded.size(), nullptr, &width, &height, nullptr, nullptr, nullptr) ||
      width < 1 || height < 1) {
    return "";
  }
  const double shown_width = std::min(wanted_width > 0 ? wanted_width : width, kTextWidth);
  const double scale = std::min(shown_width / width, kTextHeight / height);
  const Owned<gchar, g_free> encoded(g_base64_encode(data, bytes.size()));
  return fmt::format(R"(<img width="{}" height="{}" src="data:image/{};base64,{}">)",
                     std::ceil(width * scale), std::ceil(height * scale), MediaType(format),
                     encoded.get());
}

}  // namespace ravelo::pellix
