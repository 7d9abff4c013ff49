#pragma once

#include <functional>
#include <string_view>

#include "pdf/watermark/watermark_list.h"

namespace ravelo {

// What a setting set adds to the item that it chooses.
struct WatermarkChoices {
  bool behind;
  bool firstPageOnly;
  int opacity;  // Per cent.
};

// Stamps the document with an item of a watermark list file, and answers whether there is such an
// item; if not, the last error says so. A value that is out of range is ignored. A watermark that
// cannot be made is left out, and `on_left_out` is called with the reason in the last error.
bool ApplyWatermarksFromIni(WatermarkList& list, PDDoc document, std::u16string_view ini,
                            int section, const WatermarkChoices& choices,
                            const std::function<void()>& on_left_out);

}  // namespace ravelo
