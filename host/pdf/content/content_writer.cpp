/*
 * Spells numbers and resource names as operands for new operations. NameOf enters a resource in
 * the page's or form's own dictionary, so an object of another document has to pass through Import
 * first.
 */
#include "host/pdf/content/content_writer.h"

#include <fmt/format.h>

#include <cmath>

namespace ravelo::pdfhost {

std::string Operands(std::initializer_list<double> numbers) {
  std::string text;
  for (const double number : numbers) {
    // Fixed notation is used because content streams have no exponents. 1.5 becomes "1.50000" and
    // then "1.5", while 10 becomes "10." and then "10": the point protects the zeros before it.
    text += fmt::format("{:.5f}", std::isfinite(number) ? number : 0);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    text += ' ';
  }
  return text;
}

std::string Operands(const QPDFMatrix& matrix) {
  return Operands({matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f});
}

std::string RectanglePath(const Rectangle& box) {
  return Operands({box.llx, box.lly, box.urx - box.llx, box.ury - box.lly}) + "re ";
}

Object ContentWriter::Import(CosObj object) const {
  Document& source = Document::Of(object);
  const Object original = Document::Unwrap(object);
  return &source == &document_ ? original : source.CopierTo(document_).Copy(original);
}

std::string ContentWriter::NameOf(const std::string& category, const Object& resource) {
  Object entries = resources_.getKey(category);
  // Only the first use of a category replaces its dictionary; later names go into the same one.
  if (own_categories_.insert(category).second) {
    ShareHeavyValues(document_.pdf(), entries);
    entries = OwnDictionary(resources_, category, entries);
  }
  // The same names on every page let pages share their new streams.
  for (int number = 0;; ++number) {
    // An /XObject gets "/RvX0", or the next number if another object has that name. A resource
    // entered earlier under such a name gets it again.
    const std::string name = fmt::format("/Rv{}{}", category[1], number);
    if (!entries.hasKey(name)) entries.replaceKey(name, resource);
    if (entries.getKey(name).isSameObjectAs(resource)) return name + " ";
  }
}

}  // namespace ravelo::pdfhost
