// What a page shows: its layers, its marks and its annotations.
#include "host/pdf/content/marked_area.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

// Kept with the document, so that the context pointer handed out stays valid after the call that
// made it.
struct LayersPart : DocumentPart {
  explicit LayersPart(Document&) {}
  std::optional<Layers> layers;
};

// Read anew each time, since layers may have been added; the handle stays the same.
PDOCContext PDDocGetOCContext(PDDoc doc) {
  Document& document = Document::Of(doc);
  std::optional<Layers>& layers = document.Part<LayersPart>().layers;
  layers = Layers(document.pdf());
  return &*layers;
}

ASFixedRect PDPageGetBBox(PDPage page) {
  return ToFixed(MarkedArea(page->object, Layers(page->document.pdf())));
}

void PDPageNotifyContentsChanged(PDPage page) {
  // Only a date that is already there is renewed; a page without one does not gain the key.
  if (!page->object.hasKey("/LastModified")) return;
  page->object.replaceKey("/LastModified", NewDate());
}

ASInt32 PDPageGetNumAnnots(PDPage page) {
  // A missing or malformed /Annots counts as no annotations, and PDPageGetAnnot then refuses every
  // index.
  Object annotations = page->object.getKey("/Annots");
  return annotations.isArray() ? annotations.getArrayNItems() : 0;
}

PDAnnot PDPageGetAnnot(PDPage page, ASInt32 index) {
  // The check also ensures that /Annots is an array before an item is taken from it.
  Require(index >= 0 && index < PDPageGetNumAnnots(page), "no such annotation");
  return page->document.Wrap(page->object.getKey("/Annots").getArrayItem(index));
}

uint32_t PDAnnotGetFlags(PDAnnot annot) {
  Object annotation = Document::Unwrap(annot);
  // An entry that is not a dictionary cannot be drawn, so it is reported as hidden instead of
  // failing.
  if (!annotation.isDictionary()) return kPDAnnotHidden;
  Object layer = annotation.getKey("/OC");
  const bool shown = layer.isNull() || Layers(Document::Of(annot).pdf()).Shows(layer);
  Object flags = annotation.getKey("/F");
  // The layer's state is added to the annotation's own flags. With /F at 4 and a layer that is
  // off, the result is 4 together with kPDAnnotHidden; without /OC it is just 4.
  return (flags.isInteger() ? static_cast<uint32_t>(flags.getIntValue()) : 0) |
         (shown ? 0 : kPDAnnotHidden);
}

ASFixedRect PDAnnotGetRect(PDAnnot annot) {
  return ToFixed(Get(Document::Unwrap(annot), "/Rect").getArrayAsRectangle());
}

}  // namespace

// The routines above have internal linkage, so code elsewhere reaches them through these table
// entries. A new routine needs its own line here.
void OfferAppearanceRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDDocGetOCContext);
  RAVELO_OFFER(tables.pd_model, PDPageGetBBox);
  RAVELO_OFFER(tables.pd_model, PDPageNotifyContentsChanged);
  RAVELO_OFFER(tables.pd_model, PDPageGetNumAnnots);
  RAVELO_OFFER(tables.pd_model, PDPageGetAnnot);
  RAVELO_OFFER(tables.pd_model, PDAnnotGetFlags);
  RAVELO_OFFER(tables.pd_model, PDAnnotGetRect);
}

}  // namespace ravelo::pdfhost
