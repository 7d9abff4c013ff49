// The roads through the sibling module Pellix.
#pragma once

#include <string>
#include <string_view>

#include "engine/batch_job.h"

namespace ravelo {

// PostScript, XPS and mail, by their bare extension.
bool IsDirectConvertType(std::u16string_view extension);

bool CanConvertDirectly(const CBatchJob& job, const std::u16string& source);

// For a PDF source the destination already holds a copy of it. Failure sets the last error.
bool DirectConvert(CBatchJob& job, const std::u16string& source, const std::u16string& destination);

// Pellix knows no passwords, so a PDF is rewritten without its security before it goes there.
bool RemoveFileSecurity(CBatchJob& job, const std::u16string& pdf);

// Makes the source's PDF gray, if the set asks for that and Pellix is there. A failure is reported
// and leaves the PDF as it was.
void RunGrayPass(const CBatchJob& job, const std::u16string& source, const std::u16string& pdf);

}  // namespace ravelo
