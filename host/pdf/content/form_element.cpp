/*
 * Draws a caller's form through a matrix, with an optional clip and graphics state. Box and layer
 * are read from the form's dictionary on each call, while the content inside is built once, so
 * later callers see what earlier ones removed.
 */
#include "host/pdf/content/form_element.h"

#include "host/pdf/content/resources.h"

namespace ravelo::pdfhost {

FormElement::FormElement(CosObj form, const QPDFMatrix& matrix)
    : NewElement(kPDEForm), form_(form), matrix_(matrix) {
  Require(Document::Unwrap(form).isStream(), "a form is a stream");
}

Object FormElement::Layer() const { return Get(Document::Unwrap(form_), "/OC"); }

PDEContent FormElement::Inside() {
  if (!inside_) {
    Document& document = Document::Of(form_);
    const Object form = Document::Unwrap(form_);
    // The appearance of a field may count on the resources that all fields share.
    const Object shared = Get(Get(document.pdf().getRoot(), "/AcroForm"), "/DR");
    inside_ = std::make_unique<Content>(
        std::make_shared<StoredContent>(document, form, form, ResourcesOfForm(form, shared)));
  }
  return inside_.get();
}

Rectangle FormElement::Box() const {
  const Object form = Document::Unwrap(form_);
  // The form's own matrix applies before the element's, as it does when the form is drawn.
  return Transformed(BoxOfForm(form), Then(MatrixOfForm(form), matrix_));
}

std::string FormElement::Write(ContentWriter& writer) const {
  const std::string state = state_.Write(writer);
  // The clip comes before "cm", so the element's matrix does not move it. "q" and "Q" keep state,
  // clip and matrix from reaching the next element.
  return "q " + clip_ + state + Operands(matrix_) + "cm " +
         writer.NameOf("/XObject", writer.Import(form_)) + "Do Q\n";
}

}  // namespace ravelo::pdfhost
