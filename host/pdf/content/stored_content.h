#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/operations.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// The content that a page or a form has in its document, and what is to be left out of it. The
// document itself is never changed, and nothing is read before it is needed.
class StoredContent {
 public:
  // Operations that leave no trace in the graphics state, with what they need.
  struct Drawing {
    std::string operations;
    Object resources;  // A new dictionary.
    Object group;      // The transparency group's attributes, or null.
  };

  // `holder` is the page or the form, `contents` its streams.
  StoredContent(Document& document, const Object& holder, const Object& contents,
                const Object& resources);

  const Object& contents() const { return contents_; }
  const Object& resources() const { return resources_; }
  Document& document() const { return document_; }
  const std::string& bytes();

  // What the operations within the span paint is left out; what they do to the state stays.
  void Erase(Span span) { erased_.push_back(span); }
  // Whether anything was erased here or in an opened form.
  bool IsEdited() const;

  // The content of a form that this one draws, whose changes become this one's. Null for a form
  // that is nested too deep, or was opened before anywhere in the outermost content.
  std::shared_ptr<StoredContent> Open(const Object& form);

  // Called for each element that is listed, with its layer or null. A layer does not go along into
  // another document, where nothing would control it.
  void NoteElement(const Object& layer);

  // For the outermost content only.
  Drawing Export(Document& target);

 private:
  Drawing Edited();
  std::string Unerased();
  void ReplaceEditedForms(Document& target, ObjectCopier& copier);
  bool HasEditedForms() const;

  Document& document_;
  Object holder_;
  Object contents_;
  Object resources_;
  std::optional<DecodedContent> decoded_;
  std::vector<Span> erased_;

  StoredContent* outermost_ = this;
  int depth_ = 0;
  // The outermost content keeps these for all.
  std::map<QPDFObjGen, std::shared_ptr<StoredContent>> opened_;
  std::map<QPDFObjGen, Object> layers_;
  size_t decoded_bytes_ = 0;
  size_t elements_ = 0;
};

}  // namespace ravelo::pdfhost
