#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/pdf/content/content_writer.h"
#include "host/pdf/content/operations.h"
#include "host/pdf/content/pde_objects.h"

namespace ravelo::pdfhost {

class Element : public PDEObjectRec {
 public:
  using PDEObjectRec::PDEObjectRec;

  // The optional content that it belongs to, or null.
  virtual Object Layer() const { return Object::newNull(); }
  // What a form or a container holds; see PDEFormGetContent.
  virtual PDEContent Inside() { return nullptr; }
  // The XObject of a form.
  virtual CosObj XObject() const { return {}; }
};

// One painting operation of a stored content, or the marked content of a layer.
class StoredElement : public Element {
 public:
  StoredElement(PDEType element_type, Span span) : Element(element_type), span_(span) {}

  Span span() const { return span_; }

 private:
  Span span_;
};

using StoredElements = std::vector<std::unique_ptr<StoredElement>>;

// One that the caller made.
class NewElement : public Element {
 public:
  using Element::Element;

  virtual Rectangle Box() const = 0;
  // Operations that expect the default graphics state, and leave it behind.
  virtual std::string Write(ContentWriter& writer) const = 0;
};

using NewElements = std::vector<std::shared_ptr<NewElement>>;

inline std::string Write(const NewElements& elements, ContentWriter& writer) {
  std::string operations;
  for (const auto& element : elements) operations += element->Write(writer);
  return operations;
}

}  // namespace ravelo::pdfhost
