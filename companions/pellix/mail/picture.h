#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo::pellix {

// The width of the page's text, in the pixels of HTML.
constexpr int kTextWidth = 620;

// The office suite decodes every picture of a page whole, and a mail may name one picture again and
// again, so the pictures that a page carries are bounded in bytes and pixels, one by one and
// together.
constexpr int64_t kMostPictureBytes = 64 << 20;

class PagePictures {
 public:
  // An <img> that carries the picture in itself, as wide as wanted (0: as it is) but within the
  // page, or a word in its place when the picture would pass the bounds. Empty unless the bytes are
  // a picture of pixels: a drawing could refer to other files.
  std::string Element(std::string_view bytes, int wanted_width);

 private:
  int64_t bytes_ = 0;
  int64_t pixels_ = 0;
};

}  // namespace ravelo::pellix
