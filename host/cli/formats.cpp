/*
 * Prints the supported extensions by kind, wrapped into an indented column. ListFormats passes
 * PrintKind lists separated by semicolons; the one for documents is asked of the print component.
 * PrintKind keeps what the batch module accepts, so a kind with nothing left gets no line.
 */
#include "host/cli/formats.h"

#include <fmt/core.h>

#include <chrono>
#include <sstream>

#include "host/cli/job.h"
#include "platform/automation.h"
#include "platform/file_types.h"
#include "ravelo/driver.h"

namespace ravelo::cli {
namespace {

constexpr size_t kNameWidth = 12;
constexpr size_t kLineWidth = 79;
constexpr std::chrono::minutes kPatience{1};

std::u16string PrintComponentTypes() {
  const auto answer = InvokeByName(kPrintComponentClass, {"GetSupportFileTypes"}, kPatience);
  // Without an answer the list is empty, and "Documents" is left out.
  return answer ? Utf8ToWide(answer->text) : u"";
}

void PrintKind(std::string_view name, std::u16string_view types) {
  std::string line = fmt::format("{:<{}}", name, kNameWidth);
  std::istringstream list(WideToUtf8(ToLower(types)));
  for (std::string extension; std::getline(list, extension, ';');) {
    if (!Batch().IsFileSupported(Utf8ToWide(extension).c_str())) continue;
    // The space counts too: after 70 characters an extension of 8 still fits in 79, but one of 9
    // wraps.
    if (line.size() + extension.size() >= kLineWidth) {
      fmt::print("{}\n", line);
      line.assign(kNameWidth, ' ');
    }
    line += ' ' + extension;
  }
  if (line.size() > kNameWidth) fmt::print("{}\n", line);
}

}  // namespace

ExitStatus ListFormats() {
  PrintKind("PDF", kPdfTypes);
  PrintKind("Documents", PrintComponentTypes());
  PrintKind("Images", kImageTypes);
  PrintKind("Print, mail", kDirectTypes);
  return kAllDone;
}

}  // namespace ravelo::cli
