#include "host/pdf/file_identifier.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>

#include "host/pdf/objects.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

std::atomic<uint64_t> documents_written = 0;

// What tells documents of one path and moment apart without reading their streams: how many
// objects and pages they have, and how long each page's content is. The lengths are folded as they
// come, and a list of streams that pages share is read once, so that the summary stays small.
std::string ContentSummary(QPDF& pdf) {
  uint64_t folded = 14695981039346656037u;
  const auto fold = [&](int64_t value) { folded = (folded ^ uint64_t(value)) * 1099511628211u; };
  std::set<QPDFObjGen> lists;
  const std::vector<Object>& pages = pdf.getAllPages();
  for (const Object& page : pages) {
    Object contents = Get(page, "/Contents");
    fold(-2);
    if (contents.isArray() && contents.isIndirect() && !lists.insert(contents.getObjGen()).second) {
      fold(contents.getObjectID());
      continue;
    }
    for (Object stream : contents.isArray() ? Items(contents) : Objects{contents}) {
      if (stream.isStream()) fold(static_cast<int64_t>(NumberOr(Get(stream, "/Length"), -1)));
    }
  }
  return fmt::format("{} objects, {} pages, contents {:016x}", pdf.getObjectCount(), pages.size(),
                     folded);
}

}  // namespace

std::string IdentifierSeed(QPDF& pdf, const std::u16string& path) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return fmt::format("{} at {} ns by process {}, document {}: {}", WideToUtf8(path),
                     std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), getpid(),
                     ++documents_written, ContentSummary(pdf));
}

}  // namespace ravelo::pdfhost
