#pragma once

#include "pdf/image/image_transformer.h"

namespace ravelo {

// The file is embedded as it is, so loading only reads its header and sees that it is whole.
class JPG2KTransformer : public ImageTransformer {
 public:
  using ImageTransformer::ImageTransformer;
  bool Load() override;
};

}  // namespace ravelo
