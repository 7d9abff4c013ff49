// The six forms. docs/settings-files.md and docs/watermarks.md describe their keys.
#pragma once

#include "companions/editors/form.h"

namespace ravelo::editors {

extern const ListForm kWatermarkList;
extern const ListForm kSecurityList;
extern const ListForm kCompressionList;
extern const ListForm kFontList;

extern const Form kDocumentForm;
extern const Form kWordForm;

}  // namespace ravelo::editors
