// The readers of the formats with one image that the kit decodes.
#pragma once

#include "imaging/psd.h"
#include "pdf/image/image_transformer.h"

namespace ravelo {

class BMPTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

// The file is embedded as it is, so loading only proves that it can be decoded.
class JPGTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

class PNGTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

class PCXTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

class TGATransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

class PSDTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;

 private:
  PsdColorMode color_mode_ = PsdColorMode::kBitmap;
};

class WBMPTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool ReadInfo() override;
  bool Load() override;
};

// Both kinds of metafile.
class WMFTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool Load() override;
};

class PCDTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool Load() override;
};

// The first thumbnail of a Photo CD overview pack.
class PCDITransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool Load() override;
};

}  // namespace ravelo
