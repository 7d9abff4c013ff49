#pragma once

#include <map>

#include "host/pdf/content/survey.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// Tells which of a content's resources it needs: those that it names, and those that its forms,
// patterns, masks and Type 3 fonts name without having them, since viewers then look further out.
class UsedResources : public DocumentPart {
 public:
  explicit UsedResources(Document&) {}

  // A new dictionary of new categories.
  Object Select(const Object& resources, const NameSet& names);

 private:
  NameSet WithBorrowed(const Object& resources, NameSet names);
  const NameSet& NamesIn(const Object& stream);

  std::map<QPDFObjGen, NameSet> names_;  // Many pages may draw the same form.
};

}  // namespace ravelo::pdfhost
