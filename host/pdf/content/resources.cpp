#include "host/pdf/content/resources.h"

#include <algorithm>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ravelo::pdfhost {

Object ResourcesOfPage(const Object& page) {
  return QPDFPageObjectHelper(page).getAttribute("/Resources", false);
}

Object ResourcesOfForm(const Object& form, const Object& outer) {
  Object own = Get(form, "/Resources");
  return own.isDictionary() ? own : outer;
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
  if (operation.name != "BDC" || operation.Name(2) != "/OC") return Object::newNull();
  return Resource(resources, "/Properties", operation.Name(1));
}

bool LendsResources(const Object& resources, const NameSet& names) {
  return std::ranges::any_of(names, [&](const std::string& name) {
    const Object xobject = Resource(resources, "/XObject", name);
    const Object font = Resource(resources, "/Font", name);
    return (IsForm(xobject) && !Get(xobject, "/Resources").isDictionary()) ||
           (Get(font, "/Subtype").isNameAndEquals("/Type3") &&
            !Get(font, "/Resources").isDictionary());
  });
}

Object UsedEntries(const Object& category, const NameSet& names) {
  Object used = Object::newDictionary();
  const auto keep = [&](const std::string& name) {
    if (Object entry = Get(category, name); !entry.isNull()) used.replaceKey(name, entry);
  };
  std::ranges::for_each(names, keep);
  // These colour spaces work without being named.
  for (const char* name : {"/DefaultGray", "/DefaultRGB", "/DefaultCMYK"}) keep(name);
  return used;
}

Object UsedResources(Object resources, const NameSet& names) {
  if (!resources.isDictionary()) return Object::newDictionary();
  if (LendsResources(resources, names)) return resources.unsafeShallowCopy();
  Object used = Object::newDictionary();
  for (const auto& [key, category] : resources.getDictAsMap()) {
    Object entries = UsedEntries(category, names);
    if (!entries.getKeys().empty()) used.replaceKey(key, entries);
  }
  return used;
}

}  // namespace ravelo::pdfhost
