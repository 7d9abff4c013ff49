#include "platform/office.h"

#include "platform/automation.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/driver.h"

namespace ravelo {
namespace {

std::string PathArgument(std::u16string_view path) { return WideToUtf8(AbsolutePath(path)); }

bool CallOffice(const Request& request, Duration timeout) {
  const std::optional<Answer> answer = InvokeByName(kPrintComponentClass, request, timeout);
  return answer && (answer->value > 0 || Fail(kGeneralFailure, answer->text));
}

}  // namespace

bool DrawMetafileToPng(std::u16string_view metafile, std::u16string_view png, int width, int height,
                       Duration timeout) {
  return CallOffice({"DrawMetafile", PathArgument(metafile), PathArgument(png),
                     std::to_string(width), std::to_string(height)},
                    timeout);
}

bool ExportDocumentToPdf(std::u16string_view document, std::u16string_view pdf, int version_code,
                         Duration timeout) {
  return CallOffice(
      {"ExportPdf", PathArgument(document), PathArgument(pdf), std::to_string(version_code)},
      timeout);
}

bool LacksSummaryInformation(std::u16string_view file, Duration timeout) {
  const std::optional<Answer> answer =
      InvokeByName(kPrintComponentClass, {"LacksSummary", PathArgument(file)}, timeout);
  return answer && answer->value > 0;
}

}  // namespace ravelo
