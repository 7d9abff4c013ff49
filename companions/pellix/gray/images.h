#pragma once

#include <string>

#include "companions/pellix/gray/spaces.h"
#include "companions/pellix/pdf/content.h"

namespace ravelo::pellix {

// Makes an image gray in place. Lossless data stay lossless, and data that are damaged, or that a
// mask refers to, stay as they are and are only shown in gray.
void MakeImageGray(Object image, GraySpaces& spaces);

// The text that takes the place of an inline image's operations "ID" and "EI".
std::string GrayInlineImage(const Operation& entries, const Operation& data,
                            const Object& resources, GraySpaces& spaces);

}  // namespace ravelo::pellix
