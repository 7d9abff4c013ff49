#pragma once

#include "host/pdf/content/content.h"

namespace ravelo::pdfhost {

// One painting operation of a stored content, or the marked content of a layer.
class StoredElement : public Element {
 public:
  StoredElement(PDEType element_type, Span span) : Element(element_type), span_(span) {}

  Span span() const { return span_; }

 private:
  Span span_;
};

StoredElements ListElements(const std::shared_ptr<StoredContent>& content);

}  // namespace ravelo::pdfhost
