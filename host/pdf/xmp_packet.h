#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace ravelo::pdfhost {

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

  std::string Bytes() const;

 private:
  pugi::xml_document xml_;
  pugi::xml_node rdf_;
};

}  // namespace ravelo::pdfhost
