// The page-piece data that mark a form as a watermark, for us and for other programs.
// Every call may throw a HostError.
#pragma once

#include <string_view>

#include "pdf/host/cos.h"

namespace ravelo {

// A dictionary that all watermark forms of the document can share.
CosObject CreateWatermarkPieceInfo(const CosDocument& cos, std::u16string_view settings_text);

void ApplyPieceInfo(const CosDocument& cos, CosObject piece_info, CosObject form);

bool IsWatermarkForm(CosObject form);

}  // namespace ravelo
