#pragma once

#include <string>

#include "companions/pellix/gray/spaces.h"

namespace ravelo::pellix {

// The content with every colour in it made gray, and all else kept byte for byte. It is right once
// the colour spaces in `resources`, which must still be the originals, are their counterparts.
std::string GrayContent(const std::string& content, const Object& resources, GraySpaces& spaces);

}  // namespace ravelo::pellix
