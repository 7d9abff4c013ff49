#include "pdf/image/multi_page_transformers.h"

#include "platform/last_error.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

constexpr uint16_t kNewSubfileTypeTag = 254;
constexpr uint32_t kPageOfManyBit = 2;

constexpr uint16_t kSubfileTypeTag = 255;
constexpr uint32_t kFullResolution = 1;
constexpr uint32_t kPageOfMany = 3;

}  // namespace

size_t GIFTransformer::GetPageCount() {
  gif_ = KitLoadGifFrames(source());
  if (gif_) return gif_->frames.size();
  FailWithKitError();
  return 0;
}

bool GIFTransformer::ReadPageInfo(size_t index) {
  if (index >= gif_->frames.size()) return Fail(IMG_E_KIT_BAD_ARGUMENT, "no such frame");
  page_.width = gif_->frames[index].width;
  page_.height = gif_->frames[index].height;
  page_.file_bits = 8;
  SetDepths(8);
  return true;
}

bool GIFTransformer::LoadPage(size_t index) {
  image_ = {};
  SetCompression(kImageCompressionFlate);
  return TakeImage(KitGetGifFrame(*gif_, index));
}

size_t TIFFTransformer::GetPageCount() {
  tiff_ = KitOpenTiff(source());
  if (tiff_) return KitTiffPageCount(*tiff_);
  FailWithKitError();
  return 0;
}

bool TIFFTransformer::IsPageWanted(size_t index) {
  if (const auto flags = KitGetTiffTag(*tiff_, index, kNewSubfileTypeTag)) {
    return *flags == 0 || *flags & kPageOfManyBit;
  }
  const uint32_t kind = KitGetTiffTag(*tiff_, index, kSubfileTypeTag).value_or(0);
  return kind == 0 || kind == kFullResolution || kind == kPageOfMany;
}

bool TIFFTransformer::ReadPageInfo(size_t index) {
  if (!TakeInfo(KitTiffPageInfo(*tiff_, index))) return false;
  const uint32_t bits = page_.file_bits;
  SetDepths(bits == 1 || bits == 8 || bits == 32 ? bits : 24);
  return true;
}

bool TIFFTransformer::LoadPage(size_t index) {
  image_ = {};
  return TakeImage(KitReadTiffPage(*tiff_, index, page_.loaded_bits));
}

}  // namespace ravelo
