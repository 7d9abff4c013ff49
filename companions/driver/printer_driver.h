// The printer driver "Tavrin PDF", as the application that prints sees it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ravelo/driver.h"
#include "ravelo/settings.h"

namespace ravelo::driver {

struct OutputSettings {
  int version_code = kPdf14;
  int image_quality = kDefaultImageQuality;
};

// The application's part: the bytes of its pages as a PDF, or nothing with the last error set.
using Renderer = std::function<std::optional<std::string>(const OutputSettings&)>;

// Prints one document. The driver reads its settings from the files that its registry key names,
// reports StartDoc, has the pages rendered, reports each, writes the file whole and reports Finish.
// A failure after StartDoc reports Abort, leaves the file alone and sets the last error.
bool PrintToDefaultPrinter(const Renderer& render);

}  // namespace ravelo::driver
