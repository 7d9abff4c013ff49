// One document on its way to the end of another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/pdf/document.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// A source arrives whole or not at all. So all that can fail, which is reading it, comes first, and
// yields copies that nothing in the target refers to; they are hooked in by Commit.
class Transfer {
 public:
  // Copies the pages.
  Transfer(Document& source, Document& target);

  Document& target() const { return target_; }
  Object target_catalog() const { return target_.pdf().getRoot(); }
  Object SourceEntry(const std::string& key) const { return Get(source_catalog_, key); }

  // The copies of the pages, and the index that the first will have in the target.
  const Objects& pages() const { return pages_; }
  int first_index() const { return first_index_; }

  // Every dictionary that has been copied so far, for mending the names in it.
  const Objects& dictionaries() const { return dictionaries_; }

  Object Copy(const Object& object) { return copier_.Copy(object, &dictionaries_); }
  // The copies of an array's items, without those that are null.
  Objects CopyItems(const Object& array);
  // A new indirect dictionary, which counts among the copied ones.
  Object NewDictionary();

  void OnCommit(std::function<void()> step) { commit_steps_.push_back(std::move(step)); }
  void Commit();

 private:
  void FillPage(Object page, Object copy);

  Document& target_;
  ObjectCopier& copier_;
  Object source_catalog_;
  int first_index_;
  Objects pages_;
  Objects dictionaries_;
  std::vector<std::function<void()>> commit_steps_;
};

// What comes along with the pages. The time that each takes depends on the source alone.

// With a title, the source's bookmarks hang under a new one that leads to its first page.
void BringBookmarks(Transfer& transfer, const std::optional<std::string>& title);
void BringLayers(Transfer& transfer);
void BringPageLabels(Transfer& transfer);

// These two number a name that an earlier source has taken, and change every use of it in what has
// been copied, so they come last.
void BringFormFields(Transfer& transfer);
void BringDestinations(Transfer& transfer);

}  // namespace ravelo::pdfhost
