#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "host/pdf/document.h"
#include "host/pdf/geometry.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// Operands as a content stream spells them, each followed by a blank.
std::string Operands(std::initializer_list<double> numbers);
std::string Operands(const QPDFMatrix& matrix);
// The operation that adds the rectangle to a path.
std::string RectanglePath(const Rectangle& box);

// Gives names to the resources of new operations in one page or form.
class ContentWriter {
 public:
  // `resources` must be the page's or form's own; the dictionaries in it may be shared.
  ContentWriter(Document& document, const Object& resources)
      : document_(document), resources_(resources) {}

  Document& document() const { return document_; }
  const Object& resources() const { return resources_; }

  // The object itself when it is this document's, or else a copy.
  Object Import(CosObj object) const;

  // The operand that names the resource, which is entered once.
  std::string NameOf(const std::string& category, const Object& resource);

 private:
  Document& document_;
  Object resources_;
  std::set<std::string> own_categories_;
};

}  // namespace ravelo::pdfhost
