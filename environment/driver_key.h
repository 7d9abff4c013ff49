// The registry key in which the printer driver names its settings files.
#pragma once

#include <optional>
#include <string>

#include "ravelo/driver.h"

namespace ravelo {

struct DriverSettingFiles {
  std::u16string general;
  std::u16string destination;
  std::u16string compression;
  std::u16string font_embed;
  std::u16string document;
  std::u16string security;
  std::u16string watermark;
};

// The user's own files, also while a print job has the driver pointed at others. A missing key is
// created by the driver; without a driver there is nothing.
std::optional<DriverSettingFiles> ReadDriverSettingFiles();

}  // namespace ravelo
