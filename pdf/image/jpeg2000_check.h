// Whether a JPEG 2000 file can be drawn. It is embedded as it is and never decoded here, so a
// header that no viewer can use would otherwise become a blank page.
#pragma once

#include <string_view>

namespace ravelo {

// Sees that a JP2 file's boxes hold together and agree with its codestream, that the codestream's
// header describes an image that can exist, that its markers come in order, and that its
// tile-parts run on to the end marker. Takes time in proportion to the number of boxes, marker
// segments and tile-parts, and no memory. Throws a KitFailure that says what is wrong.
void CheckJpeg2000(std::string_view file);

}  // namespace ravelo
