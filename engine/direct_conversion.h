// The roads through the sibling module Pellix.
#pragma once

#include <string>
#include <string_view>

#include "engine/batch_job.h"

namespace ravelo {

// PostScript, XPS and mail, by their bare extension.
bool IsDirectConvertType(std::u16string_view extension);

bool CanConvertDirectly(const CBatchJob& job, const std::u16string& source);

// For a PDF source the destination already holds a copy of it, on which the set's passes are run;
// one that fails is reported and left out. Failure sets the last error.
bool DirectConvert(CBatchJob& job, const std::u16string& source, const std::u16string& destination);

// Makes the source's PDF gray, if the set asks for that and Pellix is there. A failure is reported
// and leaves the PDF as it was.
void RunGrayPass(const CBatchJob& job, const std::u16string& source, const std::u16string& pdf);

}  // namespace ravelo
