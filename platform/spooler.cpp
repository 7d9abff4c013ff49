/*
 * Answers questions about printers from registry values, reading a new snapshot for each query. A
 * printer counts as installed when its entry names an engine that exists as a file, and the
 * functions that need an installed printer test that before they update anything.
 */
#include "platform/spooler.h"

#include <sstream>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kUserPrintersKey[] = u"HKCU\\Printers";
constexpr char16_t kDefaultPrinterValue[] = u"Default";

std::u16string PrinterKey(std::u16string_view printer) {
  return FormatText(u"HKLM\\SYSTEM\\Printers\\%s", {printer});
}

}  // namespace

std::u16string GetPrinterEngine(std::u16string_view printer) {
  const std::u16string engine = Registry::Read().GetString(PrinterKey(printer), u"Engine");
  return IsFile(engine) ? engine : u"";
}

bool CreatePrinterSettings(std::u16string_view printer) {
  return IsPrinterInstalled(printer) && Registry::Update([&](Registry& registry) {
           // The printer's entry names the key that holds its settings, and lists their names
           // separated by white space.
           const std::u16string key = registry.GetString(PrinterKey(printer), u"SettingsKey");
           std::istringstream names(
               WideToUtf8(registry.GetString(PrinterKey(printer), u"Settings")));
           for (std::string name; names >> name;) {
             // Values that are already there, shipped ones included, are kept. For "Paper Quality"
             // with Paper set, only Quality is added, as an empty text.
             if (!registry.Find(key, Utf8ToWide(name))) registry.Set(key, Utf8ToWide(name), u"");
           }
         });
}

std::u16string GetDefaultPrinterName() {
  return Registry::Read().GetString(kUserPrintersKey, kDefaultPrinterValue);
}

bool SetDefaultPrinterName(std::u16string_view printer) {
  return IsPrinterInstalled(printer) && RestoreDefaultPrinterName(printer);
}

// Writes the name without asking whether the printer is installed, which SetDefaultPrinterName
// does first.
bool RestoreDefaultPrinterName(std::u16string_view printer) {
  return Registry::Update(
      [&](Registry& registry) { registry.Set(kUserPrintersKey, kDefaultPrinterValue, printer); });
}

}  // namespace ravelo
