// Which files a driver converter takes.

#include <algorithm>

#include "platform/automation.h"
#include "platform/file_types.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "printing/driver_converter.h"
#include "printing/file_kinds.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

// Each entry must be upper case and start with its dot, because it is compared for equality with
// an extension that is already upper-cased.
constexpr std::u16string_view kNeverPrinted[] = {u".MSG",  u".FDF", u".XLT", u".MHT", u".MHTML",
                                                 u".FON",  u".OTF", u".TTF", u".TTC", u".PFM",
                                                 u".THMX", u".PAX", u".TLA", u".XPS", u".OXPS"};

// The print component is asked once and its answer is kept in the converter. The lock covers the
// question too, so a second thread waits for the list instead of asking again.
bool IsComponentType(CDriverConverter& converter, const std::u16string& extension) {
  const std::lock_guard lock(converter.lock);
  if (!converter.supported_types) {
    const std::optional<Answer> answer = InvokeByName(converter.print_setting->GetPrintProgID(),
                                                      {"GetSupportFileTypes"}, converter.timeout);
    // Nothing is stored here, so the next call asks once more.
    if (!answer) return Fail(DRIVER_E_PRINT_COMPONENT, LastError().detail);
    converter.supported_types = Utf8ToWide(answer->text);
  }
  return ListsType(*converter.supported_types, extension);
}

}  // namespace

bool IsExtensionPrintable(CDriverConverter& converter, std::u16string_view extension) {
  if (!extension.starts_with(u'.') || extension.size() >= kMaxPath) return false;
  const std::u16string upper = ToUpper(extension);
  if (std::ranges::count(kNeverPrinted, upper) > 0) return false;
  // Images come before the driver check, so they are accepted even where no driver is installed.
  if (IsSupportedImageExtension(upper.c_str())) return true;
  if (!converter.driver_installed) return false;
  if (IsComponentType(converter, upper)) return true;
  // These kinds depend on the component alone: if it did not list them, a print verb of the shell
  // does not let them in.
  if (IsWordFile(upper) || IsHtmlFile(upper) || IsCadFile(upper)) return false;
  return HasShellVerb(upper, u"print");
}

bool IsFilePrintable(CDriverConverter& converter, std::u16string_view path) {
  return IsFile(path) && !HasExtension(path, {u".pdf"}) &&
         IsExtensionPrintable(converter, GetExtension(path));
}

}  // namespace ravelo
