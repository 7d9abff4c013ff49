#pragma once

#include <map>
#include <set>
#include <string>

#include "host/pdf/content/content.h"
#include "host/pdf/content/survey.h"

namespace ravelo::pdfhost {

// Puts elements before and after the contents of a document's pages, in small streams around the
// page's own, and remembers them so that they can be taken away again.
class PageAdditions : public DocumentPart {
 public:
  explicit PageAdditions(Document& document) : document_(document) {}

  // A Content for the caller.
  PDEContent Acquire(const Object& page);
  void Set(Object page, const Content& content);

  // The surveys are kept for pages that share their contents. A save lets them go, so that the
  // writer has the room; a page changed after it is surveyed again.
  void BeforeSave() override {
    enclosures_.clear();
    examined_.clear();
    last_direct_ = {};
  }

 private:
  struct Look {
    Object contents;
    Object resources;
  };

  struct Record {
    Look original;
    Look written;
    NewElements before;
    NewElements after;
  };

  // What a survey found, for all pages that share the contents.
  struct Enclosure {
    Objects streams;  // With no Q too many, and a stream of their own that ends open tokens.
    std::string closers;
    std::optional<NameSet> names;  // None when they are not all known.
    // All of the content, for one that must be drawn as a form of its own.
    std::optional<std::string> drawing;
    // What pages of these contents keep of their resources, `kept_for`, to add to. None when the
    // content is drawn as a form with the resources, `crowded_form`, made when first wanted.
    Object kept_for;
    std::optional<Object> kept;
    Object crowded_form;
  };

  // What a page may copy of a resources dictionary to add to: the dictionary itself, or where it
  // holds much beyond its categories, its categories alone. Forms that pages draw with all of it
  // refer to `shared`, which is indirect, made when first wanted.
  struct Examined {
    Object resources;
    Object to_add_to;
    bool holds_much_besides = false;
    Object shared;
  };

  Look WithAdditions(const Look& original, const Content& content);
  std::optional<Object> OwnResources(const Look& original);
  std::optional<Object> Kept(Look original, const Enclosure& enclosure);
  Object WithoutLargeCategories(Object resources);
  Object CrowdedForm(Look original);
  bool IsLarge(Object category);
  Examined& Examine(Object resources);
  Object CopyToAddTo(Object resources);
  Enclosure& Enclose(Object contents);
  Object FormOf(const std::string& drawing, Object resources);
  Object MadeForm(Object form, Object resources);
  Object SharedStream(const std::string& operations);
  Object Joined(Object contents);

  Document& document_;
  std::map<QPDFObjGen, Record> records_;         // By page.
  std::map<std::string, Enclosure> enclosures_;  // By the spelling of /Contents.
  std::map<std::string, Object> shared_streams_;
  std::set<QPDFObjGen> large_categories_;
  std::map<QPDFObjGen, Object> joined_;  // By the list of streams that pages share.
  // Pages in a row mostly share one dictionary of resources, which may be direct.
  std::map<QPDFObjGen, Examined> examined_;
  Examined last_direct_;
};

}  // namespace ravelo::pdfhost
