#include "host/pdf/streams.h"

#include <libdeflate.h>

#include <memory>

namespace ravelo::pdfhost {

// libdeflate takes a fraction of zlib's time, but needs all of the data at once.
void Deflate(Pipeline& out, std::string_view bytes) {
  constexpr int kLevel = 6;
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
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
  return document.NewStream("<< /Filter /FlateDecode >>"_qpdf,
                            [&](Pipeline& out) { Deflate(out, bytes); });
}

}  // namespace ravelo::pdfhost
