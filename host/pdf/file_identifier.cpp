#include "host/pdf/file_identifier.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "host/pdf/objects.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

std::atomic<uint64_t> documents_written = 0;

// What tells documents of one path and moment apart without reading their streams: how many
// objects and pages they have, and how long each page's content is.
std::string ContentSummary(QPDF& pdf) {
  std::string summary = fmt::format("{} objects", pdf.getObjectCount());
  for (const Object& page : pdf.getAllPages()) {
    Object contents = Get(page, "/Contents");
    const Objects streams = contents.isArray() ? Items(contents) : Objects{contents};
    summary += " |";
    for (Object stream : streams) {
      if (stream.isStream()) summary += fmt::format(" {}", NumberOr(Get(stream, "/Length"), -1));
    }
  }
  return summary;
}

}  // namespace

std::string IdentifierSeed(QPDF& pdf, const std::u16string& path) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return fmt::format("{} at {} ns by process {}, document {}: {}", WideToUtf8(path),
                     std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), getpid(),
                     ++documents_written, ContentSummary(pdf));
}

}  // namespace ravelo::pdfhost
