/*
 * Joins the content streams of a page or form into one string of decoded bytes and records what
 * was lost on the way. Decode appends the streams in order and folds each outcome into two flags,
 * so a damaged stream does not keep later ones from being read. Callers that cannot work with a
 * part use the Require functions, which throw.
 */
#include "host/pdf/content/content_streams.h"

#include <fmt/core.h>

#include <stdexcept>

#include "host/pdf/errors.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

enum class Decoding { kWhole, kPart, kCut };

Decoding AppendDecoded(Object stream, std::string& bytes) {
  const size_t before = bytes.size();
  BoundedCollector collector(bytes);
  bool decodable = false;
  try {
    // Without a pipeline this only tells whether the filters are known.
    stream.pipeStreamData(nullptr, &decodable, 0, qpdf_dl_specialized, true);
    if (!decodable) return Decoding::kPart;
    const bool read = stream.pipeStreamData(&collector, nullptr, 0, qpdf_dl_specialized, true);
    // The line break keeps tokens of neighbouring streams apart: "1" followed by "0 g" would
    // otherwise read as "10 g".
    if (bytes.size() > before) bytes += '\n';
    // Overflow is tested before the result of the read, which would make a cut stream pass for a
    // damaged one.
    if (collector.overflowed()) return Decoding::kCut;
    return read ? Decoding::kWhole : Decoding::kPart;
  } catch (const std::runtime_error&) {
    // qpdf passes on the collector's refusal, or turns it into a warning.
    return collector.overflowed() ? Decoding::kCut : Decoding::kPart;
  }
}

}  // namespace

Objects StreamsOf(Object contents) {
  Objects streams = {contents};
  if (contents.isArray()) streams = contents.getArrayAsVector();
  // Without any stream, Decode returns empty bytes that count as whole.
  std::erase_if(streams, [](Object item) { return !item.isStream(); });
  return streams;
}

DecodedContent Decode(const Object& contents) {
  DecodedContent content;
  for (const Object& stream : StreamsOf(contents)) {
    const Decoding decoding = AppendDecoded(stream, content.bytes);
    content.whole = content.whole && decoding == Decoding::kWhole;
    content.cut = content.cut || decoding == Decoding::kCut;
  }
  return content;
}

void RequireUncut(const DecodedContent& content) {
  if (content.cut) {
    throw Failure(ErrorCode::kNoMemory,
                  fmt::format("a page's content is too long to be read whole (more than {} MB)",
                              kLongestDecodedStream >> 20));
  }
}

void RequireModestContent(size_t amount, size_t limit) {
  if (amount > limit) throw Failure(ErrorCode::kNoMemory, "a page's content is too complex");
}

}  // namespace ravelo::pdfhost
