#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/pdf/content/survey.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// Tells which of a content's resources it needs: those that it names, and those that its forms,
// patterns, masks and Type 3 fonts name without having them, since viewers then look further out.
class UsedResources : public DocumentPart {
 public:
  explicit UsedResources(Document& document) : document_(document) {}

  // A new dictionary of new categories.
  Object Select(const Object& resources, const NameSet& names);

  // Of a page's resources, what its content uses, in an indirect dictionary that the pages which
  // use the same share. Null when that is not known, or costs too much to know: for a content that
  // is not read whole, or that names a great many resources.
  Object UsedByPage(const Object& page);

 private:
  NameSet WithBorrowed(const Object& resources, NameSet names);
  const NameSet& NamesIn(const Object& stream);
  const std::optional<NameSet>& NamesInContent(const Object& stream);
  std::optional<NameSet> NamesOfPage(const Object& contents);
  Object Shared(Object used);

  Document& document_;
  std::map<QPDFObjGen, NameSet> names_;  // Many pages may draw the same form.
  std::map<QPDFObjGen, std::optional<NameSet>> content_names_;  // And the same content.
  // By the content and the resources that pages share, and by how a selection is written.
  std::map<std::pair<QPDFObjGen, QPDFObjGen>, Object> by_page_;
  std::map<std::string, Object> by_spelling_;
};

}  // namespace ravelo::pdfhost
