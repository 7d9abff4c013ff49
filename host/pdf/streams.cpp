#include "host/pdf/streams.h"

#include <qpdf/Pl_Flate.hh>

namespace ravelo::pdfhost {

void Deflate(Pipeline& out, const Spool::Writer& write) {
  Pl_Flate flate("new stream", &out, Pl_Flate::a_deflate);
  // Without a first write, no data would be stored as no bytes, which is not valid Flate.
  flate.writeString("");
  write(flate);
  flate.finish();
}

QPDFObjectHandle NewCompactStream(Document& document, std::string_view bytes) {
  constexpr size_t kLeastToCompress = 200;
  const Spool::Writer write = [&](Pipeline& out) { out.write(bytes.data(), bytes.size()); };
  if (bytes.size() < kLeastToCompress) {
    return document.NewStream(QPDFObjectHandle::newNull(), write);
  }
  return document.NewStream("<< /Filter /FlateDecode >>"_qpdf,
                            [&](Pipeline& out) { Deflate(out, write); });
}

}  // namespace ravelo::pdfhost
