// A text run's own font cannot be trusted with the full-width hyphen, so a piece of text that holds
// one is drawn with a font that is made straight from a system font.
#pragma once

#include "pdf/host/handles.h"
#include "pdf/watermark/line_breaking.h"

namespace ravelo {

bool NeedsCjkSubstitute(Glyphs glyphs);

// Null when there is none. Once its text is in a form, the font must be completed.
HostPdeObject CreateCjkSubstitute(PDEFont font, uint16_t code_page, PDDoc doc);

// A step that fails leaves the font as it is.
void CompleteFontNow(CosDoc doc, PDEFont font);

}  // namespace ravelo
