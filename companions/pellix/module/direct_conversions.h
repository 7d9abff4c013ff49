#pragma once

#include "companions/pellix/module/conversion.h"

namespace ravelo::pellix {

// Makes kResultName, in the scratch folder, of a PostScript, XPS or mail file, which is told by its
// extension. `pdf_version` is a setting set's code. Failure sets the last error.
bool ConvertDirectly(const Conversion& conversion, int pdf_version);

}  // namespace ravelo::pellix
