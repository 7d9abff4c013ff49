/*
 * Puts bounds on what streams decode to, and makes new streams small. BoundedCollector and
 * DecodeStreamPart both halt qpdf by throwing from write(), the one at a fixed limit, the other as
 * soon as it has the part it was asked for. NewCompactStream sends all but short data through
 * Deflate.
 */
#include "host/pdf/streams.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace ravelo::pdfhost {
namespace {

// Keeps a part of what passes, and stops the decoding behind it once the part is whole.
class PartOutlet : public Pipeline {
 public:
  // No std::exception, so that qpdf, which turns those into warnings, lets it through.
  struct Whole {};

  PartOutlet(size_t from, size_t most, std::string& bytes)
      : Pipeline("stream part", nullptr), skip_(from), room_(most), bytes_(bytes) {}

  // With 100 to skip, room for 50 and chunks of 80, the first chunk is skipped whole. The second
  // loses 20, gives 50 and ends the decoding.
  void write(const unsigned char* data, size_t size) override {
    const size_t skipped = std::min(skip_, size);
    skip_ -= skipped;
    const size_t kept = std::min(room_, size - skipped);
    bytes_.append(reinterpret_cast<const char*>(data) + skipped, kept);
    room_ -= kept;
    if (room_ == 0) throw Whole();
  }
  void finish() override {}

  bool whole() const { return room_ == 0; }

 private:
  size_t skip_;
  size_t room_;
  std::string& bytes_;
};

}  // namespace

// A chunk that would cross the bound is refused whole, so bytes_ keeps just the earlier ones. The
// flag is set before the throw because qpdf may swallow the exception.
void BoundedCollector::write(const unsigned char* data, size_t size) {
  if (bytes_.size() + size > kLongestDecodedStream) {
    overflowed_ = true;
    throw std::length_error("the stream decodes to too much");
  }
  bytes_.append(reinterpret_cast<const char*>(data), size);
}

// libdeflate takes a fraction of zlib's time, but needs all of the data at once.
void Deflate(Pipeline& out, std::string_view bytes) {
  constexpr int kLevel = 6;
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
  // This is the worst case for the size, so the compression below cannot run out of room.
  const size_t room = libdeflate_zlib_compress_bound(compressor.get(), bytes.size());
  const auto packed = std::make_unique_for_overwrite<char[]>(room);
  out.write(packed.get(), libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(),
                                                   packed.get(), room));
}

QPDFObjectHandle NewCompactStream(Document& document, std::string_view bytes) {
  constexpr size_t kLeastToCompress = 200;
  if (bytes.size() < kLeastToCompress) {
    return document.NewStream(QPDFObjectHandle::newNull(),
                              [&](Pipeline& out) { out.write(bytes.data(), bytes.size()); });
  }
  // The filter named here must match the zlib format that Deflate writes.
  return document.NewStream("<< /Filter /FlateDecode >>"_qpdf,
                            [&](Pipeline& out) { Deflate(out, bytes); });
}

bool DecodeStreamPart(QPDFObjectHandle stream, qpdf_stream_decode_level_e level, size_t from,
                      size_t most, std::string& bytes) {
  bytes.clear();
  // An outlet without room would throw at its first write, so a request for nothing ends here
  // without decoding.
  if (most == 0) return true;
  PartOutlet outlet(from, most, bytes);
  bool decoded = false;
  bool sound = false;
  try {
    sound = stream.pipeStreamData(&outlet, &decoded, 0, level, true);
  } catch (const PartOutlet::Whole&) {
  }
  // After the throw `sound` is still false, and whole() gives the answer. A stream that ends
  // before the part is full counts too, provided it ended without error and was decoded, or no
  // decoding was asked for.
  return outlet.whole() || (sound && (decoded || level == qpdf_dl_none));
}

}  // namespace ravelo::pdfhost
