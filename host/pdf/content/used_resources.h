#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/pdf/content/survey.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// Tells which of a content's resources it needs: those that it names, and those that its forms,
// patterns, masks and Type 3 fonts name without having them, since viewers then look further out.
// What each of these borrows is learned once for the document, however many pages draw it.
class UsedResources : public DocumentPart {
 public:
  explicit UsedResources(Document& document) : document_(document) {}

  // A new dictionary of new categories.
  Object Select(const Object& resources, const NameSet& names);

  // Of a page's resources, what its content uses, in an indirect dictionary that the pages which
  // use the same share. Null when that is not known, or costs too much to know: for a content that
  // is not read whole, or that names a great many resources.
  Object UsedByPage(const Object& page);

  // A content stream that is drawn by another, with its own resources; or a Type 3 font, which
  // draws its glyphs with its resources.
  struct Inner {
    Object drawing;
    Object resources;
    bool is_font = false;
  };
  // It and its resources.
  using Key = std::pair<QPDFObjGen, QPDFObjGen>;

 private:
  // The names that an inner content uses but does not define, with those of what it draws in turn.
  // Null when they are too many to tell: it may then use anything.
  using Borrowing = std::shared_ptr<const NameSet>;
  struct Member;

  NameSet WithBorrowed(const Object& resources, NameSet names);
  const Borrowing& BorrowedBy(const Inner& inner);
  Member Surveyed(const Inner& inner, size_t index, std::vector<Inner>& drawn);
  Borrowing Joined(const std::vector<Member*>& component);
  const NameSet& NamesIn(const Object& stream);
  const std::optional<NameSet>& NamesInContent(const Object& stream);
  std::optional<NameSet> NamesOfPage(const Object& contents);
  Object Shared(Object used);

  Document& document_;
  std::map<QPDFObjGen, NameSet> names_;  // Many pages may draw the same form.
  std::map<Key, Borrowing> borrowed_;    // With resources of their own.
  size_t borrowed_names_ = 0;
  std::map<QPDFObjGen, std::optional<NameSet>> content_names_;  // And the same content.
  // By the content and the resources that pages share, and by how a selection is written.
  std::map<std::pair<QPDFObjGen, QPDFObjGen>, Object> by_page_;
  std::map<std::string, Object> by_spelling_;
};

}  // namespace ravelo::pdfhost
