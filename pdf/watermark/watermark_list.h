#pragma once

#include <optional>
#include <string>
#include <utility>

#include "pdf/watermark/text_runs.h"
#include "pdf/watermark/watermark_params.h"

namespace ravelo {

enum WatermarkType : uint32_t { kTextWatermark = 1, kImageWatermark = 2 };

// What the watermarks of one document share. They stay in the document when the list goes.
class WatermarkList {
 public:
  // A document is stamped in a temporary file, so %FileName% shows the name in `result_path`.
  // Without one, it shows that of the document's own file.
  explicit WatermarkList(std::u16string result_path = {}) : result_path_(std::move(result_path)) {}

  // Puts the watermark on the pages; the code 0 is success. The parameters are those of the type.
  Error AddWatermark(PDDoc doc, uint32_t type, CWatermarkParams& params);

  // The characters of its text watermarks that no installed font can draw, which are left out.
  const std::u16string& undrawn() const { return text_runs_.undrawn(); }

 private:
  std::u16string result_path_;
  CosObject piece_info_;
  std::optional<bool> pdf_a_;  // Whether the document is PDF/A, known from the first watermark on.
  TextRunCache text_runs_;
};

}  // namespace ravelo
