#include "printing/print_setting.h"

#include "platform/folders.h"
#include "ravelo/driver.h"

namespace ravelo {

std::u16string TavrinPrintSetting::GetPrinterName() const { return kPrinterName; }

std::u16string TavrinPrintSetting::GetDriverKey() const { return kDriverKey; }

std::u16string TavrinPrintSetting::GetPrintProgID() const { return kPrintComponentClass; }

std::u16string TavrinPrintSetting::GetIniFolder(bool per_user) const {
  return (per_user ? UserDataFolder() : CommonDataFolder()) + kDriverIniFolder;
}

}  // namespace ravelo
