// The readers of the formats with many images. They hold the pixels of one page at a time.
#pragma once

#include "imaging/gif.h"
#include "imaging/tiff.h"
#include "pdf/image/image_transformer.h"

namespace ravelo {

// A page for each frame, at the frame's own size.
class GIFTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  size_t GetPageCount() override;
  bool ReadPageInfo(size_t index) override;
  bool LoadPage(size_t index) override;

 private:
  std::optional<KitGifFrames> gif_;
};

// A page for each directory that is not a thumbnail or a mask.
class TIFFTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  size_t GetPageCount() override;
  bool IsPageWanted(size_t index) override;
  bool ReadPageInfo(size_t index) override;
  bool LoadPage(size_t index) override;

 private:
  KitTiff tiff_;
};

}  // namespace ravelo
