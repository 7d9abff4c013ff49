#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/pdf/content/elements.h"
#include "host/pdf/content/stored_content.h"

namespace ravelo::pdfhost {

// Stored content, if any, between the elements that were added before and after it.
class Content : public PDEObjectRec {
 public:
  explicit Content(std::shared_ptr<StoredContent> stored = {}, NewElements before = {},
                   NewElements after = {});

  // The content of a stored form or container: elements can be removed from it, but none added.
  // Without a list, the elements are all of `stored`.
  static std::unique_ptr<Content> Inner(std::shared_ptr<StoredContent> stored,
                                        std::optional<StoredElements> elements = {});

  int Count();
  Element& At(int index);
  void Remove(int index);
  void Add(std::shared_ptr<NewElement> element, bool first);

  StoredContent* stored() const { return stored_.get(); }
  const NewElements& before() const { return before_; }
  const NewElements& after() const { return after_; }

  Object ToForm(const ASFixedRect& box, Document& target);

 private:
  StoredElements& Listed();

  std::shared_ptr<StoredContent> stored_;
  NewElements before_;
  std::optional<StoredElements> listed_;
  NewElements after_;
  bool inner_ = false;
};

}  // namespace ravelo::pdfhost
