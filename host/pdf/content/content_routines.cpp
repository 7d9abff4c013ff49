// Contents, and the elements in them.
#include "host/pdf/content/form_element.h"
#include "host/pdf/content/layers.h"
#include "host/pdf/content/page_additions.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

void PDERelease(PDEObject object) {
  Require(object && object->callers_share, "not the caller's to release");
  // The share leaves the object before it is dropped, so an object that dies with it is not
  // destroyed while its own member is being reset. If others still hold the object, it has no
  // caller's share left and a second release is refused.
  const auto last_share = std::move(object->callers_share);
}

PDEType PDEObjectGetType(PDEObject object) { return As<PDEObjectRec>(object).type; }

PDEContent PDPageAcquirePDEContent(PDPage page) {
  return page->document.Part<PageAdditions>().Acquire(page->object);
}

void PDPageSetPDEContent(PDPage page, PDEContent content) {
  page->document.Part<PageAdditions>().Set(page->object, As<Content>(content));
}

void PDPageReleasePDEContent(PDEContent content) { PDERelease(content); }

PDEContent PDEContentCreate() { return NewForCaller<Content>(); }

ASInt32 PDEContentGetNumElems(PDEContent content) { return As<Content>(content).Count(); }

PDEElement PDEContentGetElem(PDEContent content, ASInt32 index) {
  // The pointer is borrowed from the content. Adding or removing elements shifts the indices, so
  // an index is good only until the next change.
  return &As<Content>(content).At(index);
}

void PDEContentAddElem(PDEContent content, ASInt32 where, PDEElement element) {
  Require(where == kPDEBeforeFirst || where == kPDEAfterLast, "elements are added at either end");
  // The content takes a share of its own, so the caller may release the element after adding it.
  // The static cast holds because As has just returned a NewElement.
  As<Content>(content).Add(
      std::static_pointer_cast<NewElement>(As<NewElement>(element).shared_from_this()),
      where == kPDEBeforeFirst);
}

// Removing a stored element destroys it, and pointers to it with it. An added element lives on
// while someone else holds a share.
void PDEContentRemoveElem(PDEContent content, ASInt32 index) { As<Content>(content).Remove(index); }

CosObj PDEContentToCosObj(PDEContent content, ASFixedRect box, CosDoc target) {
  // The form is made in the target document, so it is wrapped by that document too.
  Document& document = Document::Of(target);
  return document.Wrap(As<Content>(content).ToForm(box, document));
}

// Box is declared by NewElement, so stored elements have none to give.
ASFixedRect PDEElementGetBBox(PDEElement element) { return ToFixed(As<NewElement>(element).Box()); }

ASBool PDEElementIsVisible(PDEElement element, PDOCContext context) {
  Require(context != nullptr, "no optional-content context");
  // The cast relies on the context being a Layers, and object numbers only mean something within
  // the document it was built from.
  return static_cast<const Layers*>(context)->Shows(As<Element>(element).Layer());
}

Element& ElementOfType(PDEType type, PDEElement element) {
  // Inside and XObject exist on every Element and give empty answers by default, so the type is
  // checked here to refuse a wrong element instead of returning nothing.
  Require(PDEObjectGetType(element) == type, "an element of the wrong type");
  return As<Element>(element);
}

PDEForm PDEFormCreateFromCosObj(CosObj form, ASFixedMatrix matrix) {
  return NewForCaller<FormElement>(form, FromFixed(matrix));
}

CosObj PDEFormGetCosObj(PDEForm form) { return ElementOfType(kPDEForm, form).XObject(); }

// A FormElement owns the content it returns, so the pointer lasts no longer than the element.
PDEContent PDEFormGetContent(PDEForm form) { return ElementOfType(kPDEForm, form).Inside(); }

PDEContent PDEContainerGetContent(PDEContainer container) {
  return ElementOfType(kPDEContainer, container).Inside();
}

}  // namespace

void OfferContentRoutines(Tables& tables) {
  RAVELO_OFFER(tables.page_content, PDPageAcquirePDEContent);
  RAVELO_OFFER(tables.page_content, PDPageSetPDEContent);
  RAVELO_OFFER(tables.page_content, PDPageReleasePDEContent);
  // Release is offered with the reading routines, so a caller that takes no editing table can
  // still give back what it acquired.
  RAVELO_OFFER(tables.edit_read, PDERelease);
  RAVELO_OFFER(tables.edit_read, PDEObjectGetType);
  RAVELO_OFFER(tables.edit_read, PDEContentGetNumElems);
  RAVELO_OFFER(tables.edit_read, PDEContentGetElem);
  RAVELO_OFFER(tables.edit_read, PDEElementGetBBox);
  RAVELO_OFFER(tables.edit_read, PDEElementIsVisible);
  RAVELO_OFFER(tables.edit_read, PDEFormGetCosObj);
  RAVELO_OFFER(tables.edit_read, PDEFormGetContent);
  RAVELO_OFFER(tables.edit_read, PDEContainerGetContent);
  RAVELO_OFFER(tables.edit_write, PDEContentCreate);
  RAVELO_OFFER(tables.edit_write, PDEContentAddElem);
  RAVELO_OFFER(tables.edit_write, PDEContentRemoveElem);
  RAVELO_OFFER(tables.edit_write, PDEContentToCosObj);
  RAVELO_OFFER(tables.edit_write, PDEFormCreateFromCosObj);
}

}  // namespace ravelo::pdfhost
