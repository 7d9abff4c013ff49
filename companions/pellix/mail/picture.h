#pragma once

#include <string>

namespace ravelo::pellix {

// The width of the page's text, in the pixels of HTML.
constexpr int kTextWidth = 620;

// An <img> that carries the picture in itself, as wide as wanted (0: as it is) but within the page.
// Empty unless the bytes are a picture of pixels: a drawing could refer to other files.
std::string PictureElement(const std::string& bytes, int wanted_width);

}  // namespace ravelo::pellix
