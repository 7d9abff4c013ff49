// Document information, which lives in a dictionary and often in an XMP packet too.
#include "host/pdf/document.h"
#include "host/pdf/tables.h"
#include "host/pdf/xmp_packet.h"

namespace ravelo::pdfhost {
namespace {

using Object = QPDFObjectHandle;

// A packet too large to read counts as one that cannot be read.
std::string PacketBytes(QPDF& pdf) {
  Object metadata = pdf.getRoot().getKey("/Metadata");
  if (!metadata.isStream()) return {};
  return DecodePacket(metadata).value_or("");
}

std::string InfoValue(QPDF& pdf, const std::string& key) {
  Object info = pdf.getTrailer().getKey("/Info");
  if (info.isDictionary()) {
    Object value = info.getKey("/" + key);
    if (value.isString() && !value.getStringValue().empty()) return value.getStringValue();
    if (value.isName()) return value.getName().substr(1);
  }
  const std::string text = XmpPacket(PacketBytes(pdf)).Get(key);
  return text.empty() ? text : Object::newUnicodeString(text).getStringValue();
}

void UpdatePacket(QPDF& pdf, const char* key, const std::string& text) {
  XmpPacket packet(PacketBytes(pdf));
  if (!packet) {
    // What is being removed may stand in a packet that cannot be read.
    if (text.empty()) pdf.getRoot().removeKey("/Metadata");
  } else if (packet.Set(key, text)) {
    pdf.getRoot()
        .getKey("/Metadata")
        .replaceStreamData(packet.Bytes(), Object::newNull(), Object::newNull());
  }
}

size_t PDDocGetInfo(PDDoc doc, const char* key, char* buffer, size_t size) {
  const std::string value = InfoValue(Document::Of(doc).pdf(), key);
  if (buffer) value.copy(buffer, size);
  return value.size();
}

void PDDocSetInfo(PDDoc doc, const char* key, const char* bytes, size_t size) {
  QPDF& pdf = Document::Of(doc).pdf();
  Object info = pdf.getTrailer().getKey("/Info");
  if (!info.isDictionary()) {
    info = pdf.getTrailer().replaceKeyAndGetNew("/Info",
                                                pdf.makeIndirectObject(Object::newDictionary()));
  }
  Object value = Object::newString(std::string(std::string_view(bytes, size)));
  info.replaceKey(std::string("/") + key, value);
  UpdatePacket(pdf, key, value.getUTF8Value());
}

}  // namespace

void OfferInfoRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDDocGetInfo);
  RAVELO_OFFER(tables.pd_model, PDDocSetInfo);
}

}  // namespace ravelo::pdfhost
