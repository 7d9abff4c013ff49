// HTML for a layout program that follows every reference it finds. Nothing of a mail's own markup
// is passed on: it is parsed, and what is known to refer to nothing is written anew.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ravelo::pellix {

std::string Escape(std::string_view text);

// Gives the element that shows the picture an <img> names, as wide as it asks (0: as it is), or
// none.
using PictureFinder = std::function<std::string(const std::string& source, int wanted_width)>;

// The body of a UTF-8 document. Links to the web and to mail addresses stay, as nothing follows
// them.
std::string SafeHtml(const std::string& html, const PictureFinder& find_picture);

}  // namespace ravelo::pellix
