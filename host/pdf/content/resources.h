// Reading resource dictionaries, which may be malformed in any way.
#pragma once

#include <string>

#include "host/pdf/content/operations.h"
#include "host/pdf/geometry.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// `resources` are a dictionary, or an array of them that is searched in order.
Object Resource(const Object& resources, const std::string& category, const std::string& name);

// Its own or inherited ones.
Object ResourcesOfPage(const Object& page);
// Its own, and then those of what draws it.
Object ResourcesOfForm(const Object& form, const Object& outer);

// The dictionaries of a resources dictionary whose entries a content names.
inline constexpr const char* kNamedCategories[] = {
    "/ColorSpace", "/ExtGState", "/Font", "/Pattern", "/Properties", "/Shading", "/XObject"};

// One of those, or the array of procedure sets: what a resources dictionary is made of.
bool IsResourceCategory(const std::string& key);

bool IsForm(const Object& xobject);
QPDFMatrix MatrixOfForm(const Object& form);
Rectangle BoxOfForm(const Object& form);

// The layer that an operation begins, or null.
Object LayerBegunBy(const Operation& operation, const Object& resources);

}  // namespace ravelo::pdfhost
