#include "host/pdf/xmp_packet.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

struct Schema {
  const char* prefix;  // The customary one; a packet may use any.
  const char* uri;
};

constexpr Schema kRdf = {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"};
constexpr Schema kDublinCore = {"dc", "http://purl.org/dc/elements/1.1/"};
constexpr Schema kPdf = {"pdf", "http://ns.adobe.com/pdf/1.3/"};
constexpr Schema kBasic = {"xmp", "http://ns.adobe.com/xap/1.0/"};
constexpr Schema kCustomEntries = {"pdfx", "http://ns.adobe.com/pdfx/1.3/"};

// An alias is another place where writers put the same value: it is read and removed, not written.
enum class Form { kText, kLanguageChoice, kSequence, kAlias };

struct Property {
  std::string_view key;
  Schema schema;
  std::string_view name;
  Form form;
};

constexpr Property kProperties[] = {
    {"Title", kDublinCore, "title", Form::kLanguageChoice},
    {"Title", kPdf, "Title", Form::kAlias},
    {"Title", kBasic, "Title", Form::kAlias},
    {"Author", kDublinCore, "creator", Form::kSequence},
    {"Author", kPdf, "Author", Form::kAlias},
    {"Author", kBasic, "Author", Form::kAlias},
    {"Subject", kDublinCore, "description", Form::kLanguageChoice},
    {"Subject", kPdf, "Subject", Form::kAlias},
    {"Subject", kBasic, "Description", Form::kAlias},
    {"Keywords", kPdf, "Keywords", Form::kText},
    {"Keywords", kDublinCore, "subject", Form::kAlias},
    {"Keywords", kBasic, "Keywords", Form::kAlias},
    {"Creator", kBasic, "CreatorTool", Form::kText},
    {"Creator", kPdf, "Creator", Form::kAlias},
    {"Producer", kPdf, "Producer", Form::kText},
};

std::vector<Property> PropertiesFor(std::string_view key) {
  std::vector<Property> found;
  std::ranges::copy_if(kProperties, std::back_inserter(found),
                       [&](const Property& each) { return each.key == key; });
  if (found.empty()) found.push_back({key, kCustomEntries, key, Form::kAlias});
  return found;
}

// Whether a qualified name, as it is understood inside `scope`, belongs to the schema of this URI.
bool IsOfSchema(pugi::xml_node scope, std::string_view qualified, std::string_view schema_uri) {
  const size_t colon = qualified.find(':');
  std::string declaration = "xmlns";
  if (colon != qualified.npos) declaration.append(":").append(qualified.substr(0, colon));
  for (; scope; scope = scope.parent()) {
    if (const auto uri = scope.attribute(declaration.c_str())) return uri.value() == schema_uri;
  }
  return false;
}

// Whether a qualified name, as it is understood inside `scope`, is this name of this schema.
bool Names(pugi::xml_node scope, std::string_view qualified, Schema schema, std::string_view name) {
  const size_t colon = qualified.find(':');
  return qualified.substr(colon + 1) == name && IsOfSchema(scope, qualified, schema.uri);
}

// A property stands in a description as an element or as an attribute.
std::vector<pugi::xpath_node> Occurrences(pugi::xml_node rdf, const Property& property) {
  std::vector<pugi::xpath_node> found;
  for (const pugi::xml_node description : rdf.children()) {
    for (const pugi::xml_attribute attribute : description.attributes()) {
      if (Names(description, attribute.name(), property.schema, property.name)) {
        found.emplace_back(attribute, description);
      }
    }
    for (const pugi::xml_node element : description.children()) {
      if (Names(element, element.name(), property.schema, property.name)) {
        found.emplace_back(element);
      }
    }
  }
  return found;
}

// pugixml frees a tree by recursion, and indents each line by its depth.
class DepthLimit : public pugi::xml_tree_walker {
  static constexpr int kDeepest = 100;

  bool for_each(pugi::xml_node& /*node*/) override { return depth() <= kDeepest; }
};

void Declare(pugi::xml_node element, Schema schema) {
  element.append_attribute((std::string("xmlns:") + schema.prefix).c_str()) = schema.uri;
}

void Add(pugi::xml_node rdf, const Property& property, const std::string& value) {
  // All descriptions of a packet are about the same thing.
  const std::string about = rdf.first_child().attribute("rdf:about").value();
  pugi::xml_node description = rdf.append_child("rdf:Description");
  if (std::string_view(rdf.name()) != "rdf:RDF") Declare(description, kRdf);
  description.append_attribute("rdf:about") = about.c_str();
  Declare(description, property.schema);

  const std::string name = std::string(property.schema.prefix).append(":").append(property.name);
  pugi::xml_node holder = description.append_child(name.c_str());
  if (property.form == Form::kSequence) {
    holder = holder.append_child("rdf:Seq").append_child("rdf:li");
  } else if (property.form == Form::kLanguageChoice) {
    holder = holder.append_child("rdf:Alt").append_child("rdf:li");
    holder.append_attribute("xml:lang") = "x-default";
  }
  holder.text() = value.c_str();
}

}  // namespace

std::optional<std::string> DecodePacket(const QPDFObjectHandle& stream) {
  std::string bytes;
  DecodeStreamPart(stream, qpdf_dl_specialized, 0, kLargestPacket + 1, bytes);
  if (bytes.size() > kLargestPacket) return std::nullopt;
  return bytes;
}

XmpPacket::XmpPacket(std::string_view bytes) {
  if (!xml_.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_pi)) return;
  if (DepthLimit limit; !xml_.traverse(limit)) return;
  rdf_ = xml_.find_node([](pugi::xml_node node) { return Names(node, node.name(), kRdf, "RDF"); });
}

std::string XmpPacket::Get(std::string_view key) const {
  const auto is_text = [](pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
  };
  for (const Property& property : PropertiesFor(key)) {
    for (const pugi::xpath_node& place : Occurrences(rdf_, property)) {
      const char* value =
          place.attribute() ? place.attribute().value() : place.node().find_node(is_text).value();
      if (*value) return value;
    }
  }
  return {};
}

bool XmpPacket::Set(std::string_view key, const std::string& value) {
  bool changed = false;
  for (const Property& property : PropertiesFor(key)) {
    for (const pugi::xpath_node& place : Occurrences(rdf_, property)) {
      changed |= place.attribute() ? place.parent().remove_attribute(place.attribute())
                                   : place.parent().remove_child(place.node());
    }
    if (!value.empty() && property.form != Form::kAlias) {
      Add(rdf_, property, value);
      changed = true;
    }
  }
  return changed;
}

bool XmpPacket::RemoveSchema(std::string_view uri) {
  std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> attributes;
  std::vector<pugi::xml_node> elements;
  for (const pugi::xml_node description : rdf_.children()) {
    for (const pugi::xml_attribute attribute : description.attributes()) {
      if (IsOfSchema(description, attribute.name(), uri))
        attributes.emplace_back(description, attribute);
    }
    for (const pugi::xml_node element : description.children()) {
      if (IsOfSchema(element, element.name(), uri)) elements.push_back(element);
    }
  }
  // The declarations go last, as the tests above look them up.
  xml_.find_node([&](pugi::xml_node node) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
      if (std::string_view(attribute.name()).starts_with("xmlns") && attribute.value() == uri) {
        attributes.emplace_back(node, attribute);
      }
    }
    return false;
  });
  for (auto [holder, attribute] : attributes) holder.remove_attribute(attribute);
  for (const pugi::xml_node& element : elements) element.parent().remove_child(element);
  return !attributes.empty() || !elements.empty();
}

std::string XmpPacket::Bytes() const {
  std::ostringstream bytes;
  xml_.save(bytes, " ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return bytes.str();
}

}  // namespace ravelo::pdfhost
