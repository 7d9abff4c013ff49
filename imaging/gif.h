#pragma once

#include <optional>
#include <vector>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

// Where the frames of a GIF are. It refers to the source, and holds no pixels.
struct KitGifFrames {
  struct Frame {
    size_t offset;
    int transparent_index;
    uint32_t width;
    uint32_t height;
  };

  std::string_view bytes;
  std::vector<Frame> frames;
};

// Every frame, whatever version the header names, as the decoder reads them all alike.
std::optional<KitGifFrames> KitLoadGifFrames(const KitSource& source);

// Decodes one frame at 8 bits and at its own size; earlier frames do not show through it.
std::optional<KitImage> KitGetGifFrame(const KitGifFrames& gif, size_t index);

}  // namespace ravelo
