/*
 * Looks up what a content names, searching from the innermost form outwards to the page, and reads
 * the entries of a form that place and bound its drawing.
 */
#include "host/pdf/content/resources.h"

#include <algorithm>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ravelo::pdfhost {

Object Resource(const Object& resources, const std::string& category, const std::string& name) {
  for (const Object& scope : Items(resources)) {
    // A null entry does not end the search, so a name that a form lacks is still found in the
    // resources of the page.
    if (Object found = Get(Get(scope, category), name); !found.isNull()) return found;
  }
  return Get(Get(resources, category), name);
}

Object ResourcesOfPage(const Object& page) {
  return QPDFPageObjectHelper(page).getAttribute("/Resources", false);
}

Object ResourcesOfForm(const Object& form, const Object& outer) {
  // An outer array is spliced in, which keeps the list flat: form B within form A on page P
  // searches [B, A, P].
  Objects scopes = Object(outer).isArray() ? Items(outer) : Objects{outer};
  scopes.insert(scopes.begin(), Get(form, "/Resources"));
  return Object::newArray(scopes);
}

bool IsResourceCategory(const std::string& key) {
  return key == "/ProcSet" ||
         std::ranges::find(kNamedCategories, key) != std::end(kNamedCategories);
}

bool IsForm(const Object& xobject) {
  return Object(xobject).isStream() && Get(xobject, "/Subtype").isNameAndEquals("/Form");
}

QPDFMatrix MatrixOfForm(const Object& form) {
  Object matrix = Get(form, "/Matrix");
  return matrix.isMatrix() ? QPDFMatrix(matrix.getArrayAsMatrix()) : QPDFMatrix();
}

Rectangle BoxOfForm(const Object& form) { return Get(form, "/BBox").getArrayAsRectangle(); }

Object LayerBegunBy(const Operation& operation, const Object& resources) {
  // Operands count from the last: in "/OC /L1 BDC", Name(2) is /OC and Name(1) is /L1.
  if (operation.name != "BDC" || operation.Name(2) != "/OC") return Object::newNull();
  return Resource(resources, "/Properties", operation.Name(1));
}

}  // namespace ravelo::pdfhost
