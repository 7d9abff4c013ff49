/*
 * Turns the bytes of one picture into an img element with the data inside it, or into a notice or
 * nothing. Element tests the picture on its own and together with the earlier ones, then scales it
 * to fit the page. The totals live in the PagePictures object, so one object must serve the whole
 * page.
 */
#include "companions/pellix/mail/picture.h"

#include <fmt/core.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/common/pictures.h"

namespace ravelo::pellix {
namespace {

constexpr double kTextHeight = 880;
// The office suite holds every picture of a page decoded at once. This is a dozen photographs from
// a telephone's camera.
constexpr int64_t kMostPagePixels = 2 * kMostPixels;

const char* MediaType(int format) {
  if (format == IFF_JFIF_JPEG) return "jpeg";
  if (format == IFF_PNG) return "png";
  if (format == IFF_GIF) return "gif";
  if (format == IFF_BMP) return "bmp";
  if (format == IFF_WEBP) return "webp";
  return L_FORMAT_IS_TIFF(format) ? "tiff" : nullptr;
}

}  // namespace

std::string PagePictures::Element(std::string_view bytes, int wanted_width) {
  const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
  if (!header || !MediaType(header->format)) return "";
  if (header->pixels() > kMostPixels) {
    return fmt::format("[a picture of {}, too large to show]", DescribeSize(*header));
  }
  // A refused picture leaves the totals alone, so a smaller one after it can still fit. One shown
  // twice counts twice, as its data is written twice.
  if (bytes_ + std::ssize(bytes) > kMostPictureBytes ||
      pixels_ + header->pixels() > kMostPagePixels) {
    return "[a picture left out, as the message's pictures are too large together]";
  }
  bytes_ += std::ssize(bytes);
  pixels_ += header->pixels();

  const double width = static_cast<double>(header->width);
  const double height = static_cast<double>(header->height);
  const double shown_width = std::min<double>(wanted_width > 0 ? wanted_width : width, kTextWidth);
  // The smaller factor satisfies both limits and keeps the proportions. A picture of 1240 by 3520
  // with no wanted width gets min(0.5, 0.25) and is shown as 310 by 880.
  const double scale = std::min(shown_width / width, kTextHeight / height);
  const Owned<gchar, g_free> encoded(
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return fmt::format(R"(<img width="{}" height="{}" src="data:image/{};base64,{}">)",
                     std::ceil(width * scale), std::ceil(height * scale), MediaType(header->format),
                     encoded.get());
}

}  // namespace ravelo::pellix
