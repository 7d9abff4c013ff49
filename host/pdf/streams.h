#pragma once

#include <qpdf/Pipeline.hh>
#include <string>
#include <string_view>

#include "host/pdf/document.h"

namespace ravelo::pdfhost {

// A few kilobytes of a file can decode to gigabytes. No stream is decoded past this.
constexpr size_t kLongestDecodedStream = 256 << 20;

// Appends what a stream decodes to, up to kLongestDecodedStream. Past it, write() throws, and qpdf
// either passes that on or reports that the stream could not be read.
class BoundedCollector : public Pipeline {
 public:
  explicit BoundedCollector(std::string& bytes) : Pipeline("decoded", nullptr), bytes_(bytes) {}

  void write(const unsigned char* data, size_t size) override;
  void finish() override {}

  // Whether it refused what went past the bound.
  bool overflowed() const { return overflowed_; }

 private:
  std::string& bytes_;
  bool overflowed_ = false;
};

// Writes the bytes compressed, without finishing the pipeline.
void Deflate(Pipeline& out, std::string_view bytes);

// A new stream of these bytes, compressed unless they are too few to gain by it.
QPDFObjectHandle NewCompactStream(Document& document, std::string_view bytes);

// Puts into `bytes` the decoded data of a stream from offset `from` on, at most `most` of them.
// The decoding stops there, so a stream that inflates far costs only as much as is asked for.
// False when the data cannot be decoded that far.
bool DecodeStreamPart(QPDFObjectHandle stream, qpdf_stream_decode_level_e level, size_t from,
                      size_t most, std::string& bytes);

}  // namespace ravelo::pdfhost
