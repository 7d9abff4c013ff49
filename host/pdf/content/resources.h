// Reading resource dictionaries, which may be malformed in any way.
#pragma once

#include <string>

#include "host/pdf/content/operations.h"
#include "host/pdf/content/survey.h"
#include "host/pdf/geometry.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

inline Object Resource(const Object& resources, const std::string& category,
                       const std::string& name) {
  return Get(Get(resources, category), name);
}

// Its own or inherited ones.
Object ResourcesOfPage(const Object& page);
// Its own, or else those of what draws it.
Object ResourcesOfForm(const Object& form, const Object& outer);

bool IsForm(const Object& xobject);
QPDFMatrix MatrixOfForm(const Object& form);
Rectangle BoxOfForm(const Object& form);

// The layer that an operation begins, or null.
Object LayerBegunBy(const Operation& operation, const Object& resources);

// Whether a content with these names draws a form or a font that has no resources of its own, and
// so may need any of the content's.
bool LendsResources(const Object& resources, const NameSet& names);

// A new dictionary with those entries of one category that a content with these names can use.
Object UsedEntries(const Object& category, const NameSet& names);

// The same for all categories.
Object UsedResources(Object resources, const NameSet& names);

}  // namespace ravelo::pdfhost
