/*
 * Keeps what the readers of the different formats have in common: the open source, the decoded
 * image and the description of the page. Open comes first, since the source is empty until then;
 * TakeInfo and TakeImage then store what the kit gave.
 */
#include "pdf/image/image_transformer.h"

#include "imaging/kit_error.h"
#include "platform/last_error.h"
#include "ravelo/errors.h"

namespace ravelo {

bool FailWithKitError() {
  const KitFailure& failure = KitGetLastError();
  return Fail(IMG_E_KIT + static_cast<uint32_t>(failure.error), failure.detail);
}

bool ImageTransformer::Open() {
  source_ = KitOpenFileSource(path_);
  return source_ || FailWithKitError();
}

bool ImageTransformer::TakeInfo(const std::optional<KitInfo>& info) {
  if (!info) return FailWithKitError();
  page_.width = info->width;
  page_.height = info->height;
  page_.file_bits = info->bits;
  page_.orientation = info->orientation;
  SetResolution(info->resolution);
  return true;
}

bool ImageTransformer::TakeImage(std::optional<KitImage> image) {
  if (!image) return FailWithKitError();
  image_ = std::move(*image);
  page_.width = image_.width;
  page_.height = image_.height;
  // Reads page_.bits, which is still 24 unless SetDepths ran before.
  if (page_.bits < 24 && compression_ == kImageCompressionJpeg) {
    compression_ = kImageCompressionFlate;
  }
  return true;
}

void ImageTransformer::SetResolution(Resolution resolution) {
  // Lets a resolution without a unit pass the next test as 1 by 1. With a unit, a zero on either
  // axis gives the default of 96 by 96.
  if (resolution.unit == ResolutionUnit::kNone) resolution.x = resolution.y = 1;
  page_.resolution = resolution.x > 0 && resolution.y > 0 ? resolution : kDefaultResolution;
}

void ImageTransformer::SetDepths(uint32_t loaded_bits) {
  page_.loaded_bits = loaded_bits;
  // The alpha of a 32-bit image is written as a separate mask, which leaves 24 bits of colour.
  page_.bits = loaded_bits == 32 ? 24 : loaded_bits;
}

}  // namespace ravelo
