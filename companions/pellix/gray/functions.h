#pragma once

#include "companions/pellix/gray/color_model.h"

namespace ravelo::pellix {

// A new function that gives the gray of the colour that `function` gives. Null when that is damaged
// or is an array of one function for each component.
Object GrayFunction(const ColorModel& model, const Object& function);

}  // namespace ravelo::pellix
