#include "imaging/photo_cd.h"

#include "imaging/kit_error.h"
#include "imaging/magick.h"

namespace ravelo {
namespace {

constexpr size_t kSector = 2048;
constexpr size_t kThumbnailSize = 192 * 128 * 3 / 2;

// ImageMagick reads an overview pack only as a labelled contact sheet. A thumbnail is stored like
// the first step of an image pack, though, so it gets an image pack of its own.
std::string ImagePackOf(std::string_view thumbnail) {
  constexpr std::string_view kSignature = "PCD_IPI";
  std::string pack(4 * kSector, '\0');
  pack.replace(kSector, kSignature.size(), kSignature);
  return pack.append(thumbnail).append(kSector, '\0');
}

}  // namespace

std::optional<KitImage> KitReadPhotoCd(const KitSource& source, size_t step) {
  return CatchKitFailure(
      [&] { return DecodeWithMagick({.bytes = source.Bytes(), .coder = "PCD", .scene = step}); });
}

std::optional<KitImage> KitReadPhotoCdOverview(const KitSource& source, size_t index) {
  return CatchKitFailure([&] {
    const std::string thumbnail =
        source.ReadAt(5 * kSector + index * kThumbnailSize, kThumbnailSize);
    if (thumbnail.size() < kThumbnailSize) throw CutOffFailure();
    return DecodeWithMagick({.bytes = ImagePackOf(thumbnail), .coder = "PCD", .scene = 1});
  });
}

}  // namespace ravelo
