#pragma once

#include <optional>
#include <pugixml.hpp>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>

namespace ravelo::pdfhost {

// No real document's packet comes near this. One that decodes to more is a bomb: it is never read
// or expanded, and a save keeps it as it is stored.
inline constexpr size_t kLargestPacket = 16 << 20;

// The schema whose properties claim that a document conforms to PDF/A.
inline constexpr char kPdfAIdentification[] = "http://www.aiim.org/pdfa/ns/id/";

// The decoded bytes of a metadata stream, or none when they are more than kLargestPacket.
std::optional<std::string> DecodePacket(const QPDFObjectHandle& stream);

// An XMP packet, read and changed through the keys of the information dictionary ("Title",
// "Author", ...). Texts are UTF-8. Whatever else the packet holds stays as it is.
class XmpPacket {
 public:
  explicit XmpPacket(std::string_view bytes);

  // Whether the bytes were a packet.
  explicit operator bool() const { return !rdf_.empty(); }

  // Empty when the packet has no such value.
  std::string Get(std::string_view key) const;
  // An empty value removes the property. True when the packet was changed.
  bool Set(std::string_view key, const std::string& value);
  // Removes the properties of the schema with this URI, and its declarations. True when the packet
  // was changed.
  bool RemoveSchema(std::string_view uri);

  std::string Bytes() const;

 private:
  pugi::xml_document xml_;
  pugi::xml_node rdf_;
};

}  // namespace ravelo::pdfhost
