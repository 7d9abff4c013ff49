/*
 * Looks up the driver's key, tries once to have it created when it is absent, and collects the
 * file names stored under it.
 */
#include "environment/driver_key.h"

#include "platform/registry.h"
#include "platform/spooler.h"

namespace ravelo {

std::optional<DriverSettingFiles> ReadDriverSettingFiles() {
  Registry registry = Registry::ReadLasting();
  if (!registry.HasKey(kDriverKey) && CreatePrinterSettings(kPrinterName)) {
    // Read anew, because the first reading was made before the key was created.
    registry = Registry::ReadLasting();
  }
  // Tested again, since the creation may have failed or left no key.
  if (!registry.HasKey(kDriverKey)) return std::nullopt;
  const auto value = [&](const char16_t* name) { return registry.GetString(kDriverKey, name); };
  return DriverSettingFiles{.general = value(u"General"),
                            .destination = value(u"Destination"),
                            .compression = value(u"Compression"),
                            .font_embed = value(u"FontEmbed"),
                            .document = value(u"Document"),
                            .security = value(u"SecurityControls"),
                            .watermark = value(u"WatermarkControls")};
}

}  // namespace ravelo
