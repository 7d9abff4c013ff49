// Pages, and the destinations that lead to them.
#include "host/pdf/atoms.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/content/used_resources.h"
#include "host/pdf/document.h"
#include "host/pdf/geometry.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

ASInt32 PDDocGetNumPages(PDDoc doc) {
  return static_cast<ASInt32>(Document::Of(doc).pdf().getAllPages().size());
}

PDPage PDDocAcquirePage(PDDoc doc, ASInt32 index) {
  // The check comes first because the index is used below without one.
  Require(index >= 0 && index < PDDocGetNumPages(doc), "no such page");
  Document& document = Document::Of(doc);
  // Each call makes a new record, even for the same page, which the caller gives back through
  // PDPageRelease.
  return new PDPageRec{document, document.pdf().getAllPages()[index]};
}

PDPage PDDocCreatePage(PDDoc doc, ASInt32 after_index, ASFixedRect media_box) {
  const ASInt32 count = PDDocGetNumPages(doc);
  // The new page goes behind after_index, so with three pages the highest valid value is 2.
  Require(after_index >= kPDBeforeFirstPage && after_index < count, "no such page");
  Document& document = Document::Of(doc);
  QPDF& pdf = document.pdf();
  Object page = pdf.makeIndirectObject(Object::newDictionary({
      {"/Type", Object::newName("/Page")},
      {"/MediaBox", NewRectangle(media_box)},
      {"/Resources", Object::newDictionary()},
  }));
  document.ShareScalars(page);
  document.ShareScalars(page.getKey("/MediaBox"));
  // Behind the last page there is no page to insert before, so the new one is appended. With three
  // pages, 2 leads here, while 0 puts the page before the one at index 1.
  if (after_index == count - 1) {
    pdf.addPage(page, false);
  } else {
    pdf.addPageAt(page, true, pdf.getAllPages()[after_index + 1]);
  }
  return new PDPageRec{document, page};
}

void PDPageRelease(PDPage page) { delete page; }

CosObj PDPageGetCosObj(PDPage page) { return page->document.Wrap(page->object); }

CosObj PDPageGetCosResources(PDPage page) {
  return page->document.Wrap(ResourcesOfPage(page->object));
}

CosObj PDPageGetUsedCosResources(PDPage page) {
  return page->document.Wrap(page->document.Part<UsedResources>().UsedByPage(page->object));
}

ASFixedRect PDPageGetCropBox(PDPage page) { return ToFixed(VisibleBox(page->object)); }

ASInt32 PDPageGetRotate(PDPage page) { return Rotation(page->object); }

ASFixedMatrix PDPageGetDefaultMatrix(PDPage page) { return ToFixed(DefaultMatrix(page->object)); }

void PDPageAddCosResource(PDPage page, const char* type, const char* name, CosObj resource) {
  // Other pages may share these resources, so the page first gets a dictionary of its own, and
  // then one for the type at hand. Only then is the name added, which leaves the other pages as
  // they were.
  Object resources = OwnDictionary(page->object, "/Resources", ResourcesOfPage(page->object));
  const std::string key = std::string("/") + type;
  // Type and name come without a slash: "Font" and "F1" set /F1 in /Font. A type that is missing
  // starts out empty, and a name that is taken gets the new resource.
  OwnDictionary(resources, key, resources.getKey(key))
      .replaceKey(std::string("/") + name, Document::Unwrap(resource));
}

void PDPageAddCosContents(PDPage page, CosObj stream) {
  // False adds the stream behind the page's present contents, so it is drawn after them.
  page->object.addPageContents(Document::Unwrap(stream), false);
}

PDViewDestination PDViewDestCreate(PDPage page, ASAtom fit_type, ASFixedRect box, ASFixed zoom) {
  const std::string type = NameOf(fit_type);
  // The destination holds the page object and not its index, so it still leads there when pages
  // are inserted before it.
  std::vector<Object> items = {page->object, Object::newName(type)};
  // Each type takes its own operands, and the rest of box and zoom is ignored: /FitH with a top of
  // 700 gives the page, /FitH and 700. Types that are not handled here, such as /FitR, are
  // refused.
  if (type == "/XYZ") {
    items.insert(items.end(), {NewNumber(box.left), NewNumber(box.top), NewNumber(zoom)});
  } else if (type == "/FitH" || type == "/FitBH") {
    items.push_back(NewNumber(box.top));
  } else {
    Require(type == "/Fit", "unknown type of destination");
  }
  return page->document.Wrap(Object::newArray(items));
}

PDAction PDActionNewFromDest(PDDoc doc, PDViewDestination destination) {
  // Nothing in the document refers to the new action yet; PDDocSetOpenAction, for one, puts it
  // into the catalog.
  return Document::Of(doc).Wrap(Object::newDictionary(
      {{"/S", Object::newName("/GoTo")}, {"/D", Document::Unwrap(destination)}}));
}

void PDDocSetOpenAction(PDDoc doc, PDAction action) {
  // An open action set earlier is replaced.
  Document::Of(doc).pdf().getRoot().replaceKey("/OpenAction", Document::Unwrap(action));
}

}  // namespace

// The routines above are local to their namespace, so other code reaches them through these
// tables, and a new routine needs a line here too.
void OfferPageRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDDocGetNumPages);
  RAVELO_OFFER(tables.pd_model, PDDocAcquirePage);
  RAVELO_OFFER(tables.pd_model, PDDocCreatePage);
  RAVELO_OFFER(tables.pd_model, PDPageRelease);
  RAVELO_OFFER(tables.pd_model, PDPageGetCosObj);
  RAVELO_OFFER(tables.pd_model, PDPageGetCosResources);
  RAVELO_OFFER(tables.pd_model, PDPageGetUsedCosResources);
  RAVELO_OFFER(tables.pd_model, PDPageGetCropBox);
  RAVELO_OFFER(tables.pd_model, PDPageGetRotate);
  RAVELO_OFFER(tables.pd_model, PDPageGetDefaultMatrix);
  RAVELO_OFFER(tables.pd_model, PDPageAddCosResource);
  RAVELO_OFFER(tables.pd_model, PDPageAddCosContents);
  RAVELO_OFFER(tables.pd_model, PDViewDestCreate);
  RAVELO_OFFER(tables.pd_model, PDActionNewFromDest);
  RAVELO_OFFER(tables.pd_model, PDDocSetOpenAction);
}

}  // namespace ravelo::pdfhost
