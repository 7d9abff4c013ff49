// libgxps reads each part of a package whole, and decodes each picture whole, before it draws; it
// leaves out, without a word, a picture that it cannot load.
#pragma once

#include <string>

namespace ravelo::pellix {

// The path of an XPS file that libgxps can draw in bounded memory and with every picture: the
// source itself, or a copy in the current folder. Throws when the source has a part or a picture
// that is too large, or a picture that cannot be drawn at all.
std::string CheckedPackage(const std::string& source);

}  // namespace ravelo::pellix
