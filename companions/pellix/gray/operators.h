#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "companions/pellix/gray/spaces.h"

namespace ravelo::pellix {

// The content with every colour in it made gray, and all else kept byte for byte. It is right once
// the colour spaces in `resources`, which must still be the originals, are their counterparts.
std::string GrayContent(std::string_view content, const Object& resources, GraySpaces& spaces);

// The same for the content of a page, a form or the like, compressed; nothing when it would stay as
// it is. Throws when the content is damaged.
std::optional<std::string> GrayContentOf(const Object& holder, const Object& resources,
                                         GraySpaces& spaces);

}  // namespace ravelo::pellix
