// The printers that Ravelo knows. They are entries in the registry; the machine's real printers are
// never touched.
#pragma once

#include <string>
#include <string_view>

namespace ravelo {

// The program that renders the printer's pages; empty when the printer or that program is missing.
std::u16string GetPrinterEngine(std::u16string_view printer);

inline bool IsPrinterInstalled(std::u16string_view printer) {
  return !GetPrinterEngine(printer).empty();
}

// Has an installed printer's driver create its registry key, with a value for each of its settings.
bool CreatePrinterSettings(std::u16string_view printer);

// Empty when there is none.
std::u16string GetDefaultPrinterName();

// False for a printer that is not installed.
bool SetDefaultPrinterName(std::u16string_view printer);

// Gives the user back a default printer that was theirs, even one that is no longer installed: it
// was their choice, and it may be installed again. Failure sets the last error.
bool RestoreDefaultPrinterName(std::u16string_view printer);

}  // namespace ravelo
