// libgxps leaves out, without a word, a picture that it cannot load.
#pragma once

#include <string>

namespace ravelo::pellix {

// The path of an XPS file in which libgxps finds every picture of the source: the source itself, or
// a copy in the current folder. Throws when the source has a picture that cannot be drawn at all.
std::string WithLoadablePictures(const std::string& source);

}  // namespace ravelo::pellix
