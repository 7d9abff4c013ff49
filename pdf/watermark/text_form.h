#pragma once

#include <string_view>

#include "pdf/watermark/text_runs.h"
#include "pdf/watermark/watermark_params.h"

namespace ravelo {

// A form XObject that shows the text, whose macros are already expanded, in the parameters' font,
// style and colour. Lines are aligned on the side of the anchor. The null object for an empty text.
// May throw a HostError.
CosObject BuildTextForm(const CTextWatermarkParams& params, PDDoc doc, std::u16string_view text,
                        TextRunCache& cache, bool per_page);

}  // namespace ravelo
