#include "host/pdf/content/content_streams.h"

#include <stdexcept>

#include "host/pdf/errors.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

bool AppendDecoded(Object stream, std::string& bytes) {
  const size_t before = bytes.size();
  BoundedCollector collector(bytes);
  bool decodable = false;
  try {
    // Without a pipeline this only tells whether the filters are known.
    stream.pipeStreamData(nullptr, &decodable, 0, qpdf_dl_specialized, true);
    if (!decodable) return false;
    const bool read = stream.pipeStreamData(&collector, nullptr, 0, qpdf_dl_specialized, true);
    if (bytes.size() > before) bytes += '\n';
    return read;
  } catch (const std::length_error&) {
    return false;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

Objects StreamsOf(Object contents) {
  Objects streams = {contents};
  if (contents.isArray()) streams = contents.getArrayAsVector();
  std::erase_if(streams, [](Object item) { return !item.isStream(); });
  return streams;
}

DecodedContent Decode(const Object& contents) {
  DecodedContent content;
  for (const Object& stream : StreamsOf(contents)) {
    if (!AppendDecoded(stream, content.bytes)) content.whole = false;
  }
  return content;
}

void RequireModestContent(size_t amount, size_t limit) {
  if (amount > limit) throw Failure(ErrorCode::kNoMemory, "a page's content is too complex");
}

}  // namespace ravelo::pdfhost
