/*
 * Presents stored content and the new elements on either side of it as one indexed sequence, and
 * can turn that sequence into a form. Indices run through the elements added before, then the
 * stored ones, then those added after. The stored elements are listed on first use, and removing
 * one has to change both that list and the stored content. A content made by Inner allows removals
 * but refuses additions and ToForm.
 */
#include "host/pdf/content/content.h"

#include "host/pdf/content/listing.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {

Content::Content(std::shared_ptr<StoredContent> stored, NewElements before, NewElements after)
    : PDEObjectRec(kPDEContent),
      stored_(std::move(stored)),
      before_(std::move(before)),
      after_(std::move(after)) {}

std::unique_ptr<Content> Content::Inner(std::shared_ptr<StoredContent> stored,
                                        std::optional<StoredElements> elements) {
  auto content = std::make_unique<Content>(std::move(stored));
  content->listed_ = std::move(elements);
  content->inner_ = true;
  return content;
}

StoredElements& Content::Listed() {
  if (!listed_) listed_ = stored_ ? ListElements(stored_) : StoredElements();
  return *listed_;
}

int Content::Count() { return static_cast<int>(before_.size() + Listed().size() + after_.size()); }

Element& Content::At(int index) {
  // Count also fills listed_, which the lines below and Remove then dereference directly. With 2
  // elements before and 3 stored, index 4 becomes place 2, the last stored one.
  Require(index >= 0 && index < Count(), "no such element");
  size_t place = index;
  if (place < before_.size()) return *before_[place];
  place -= before_.size();
  return place < listed_->size() ? static_cast<Element&>(*(*listed_)[place])
                                 : *after_[place - listed_->size()];
}

void Content::Remove(int index) {
  const auto* stored_element = dynamic_cast<const StoredElement*>(&At(index));
  const ptrdiff_t past_before = index - std::ssize(before_);
  if (stored_element) {
    // The span has to be read first, because erasing the list entry destroys the element.
    stored_->Erase(stored_element->span());
    listed_->erase(listed_->begin() + past_before);
  } else if (past_before < 0) {
    before_.erase(before_.begin() + index);
  } else {
    // With 2 before and 3 stored, index 5 gives past_before 3 and so position 0 of after_.
    after_.erase(after_.begin() + (past_before - std::ssize(*listed_)));
  }
}

void Content::Add(std::shared_ptr<NewElement> element, bool first) {
  Require(!inner_, "nothing can be added inside an element");
  if (first) {
    // Repeated additions at the front end up in reverse order, the latest one first.
    before_.insert(before_.begin(), std::move(element));
  } else {
    after_.push_back(std::move(element));
  }
}

Object Content::ToForm(const ASFixedRect& box, Document& target) {
  Require(!inner_, "the inside of an element cannot become a form");
  StoredContent::Drawing drawing =
      stored_ ? stored_->Export(target)
              : StoredContent::Drawing{"", Object::newDictionary(), Object::newNull()};
  ContentWriter writer(target, drawing.resources);
  // The writer enters its names in drawing.resources, which becomes the form's /Resources below.
  std::string operations = Write(before_, writer) + drawing.operations;
  operations += Write(after_, writer);

  Object form = NewCompactStream(target, operations);
  Object entries = form.getDict();
  entries.replaceKey("/Type", Object::newName("/XObject"));
  entries.replaceKey("/Subtype", Object::newName("/Form"));
  entries.replaceKey("/FormType", Object::newInteger(1));
  entries.replaceKey("/BBox", NewRectangle(box));
  entries.replaceKey("/Resources", drawing.resources);
  if (drawing.group.isDictionary()) entries.replaceKey("/Group", drawing.group);
  target.ShareScalars(entries);
  target.ShareScalars(entries.getKey("/BBox"));
  return form;
}

}  // namespace ravelo::pdfhost
