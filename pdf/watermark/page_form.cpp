/*
 * Copies a page into another document as a single form. BuildPageForm drops what the layer
 * settings hide, turns the page's content into a form, lays the annotations' appearances over it
 * and, for a rotated page, wraps the result in one more form that sets it upright. CopyAppearances
 * and GetPageMarkedArea go through the same shown annotations. What is handed on between the steps
 * is an object in the target document together with a matrix.
 */
#include "pdf/watermark/page_form.h"

#include <algorithm>

#include "pdf/watermark/placement.h"

namespace ravelo {
namespace {

constexpr ASFixedMatrix kIdentity = {kFixedOne, 0, 0, kFixedOne, 0, 0};

struct PlacedForm {
  CosObject form;
  ASFixedMatrix matrix;
};

// Null for an element that holds no others.
PDEContent InnerContent(PDEElement element) {
  // These two kinds are the ones whose content has to be searched as well.
  const PDEType type = host::PDEObjectGetType(element);
  if (type == kPDEForm) return host::PDEFormGetContent(element);
  return type == kPDEContainer ? host::PDEContainerGetContent(element) : nullptr;
}

// In the watermark, the source's layers can no longer be switched.
void RemoveHiddenElements(PDEContent outermost, PDOCContext context) {
  // A list of contents still to be searched takes the place of recursion, so deep nesting does not
  // use up the stack.
  for (std::vector<PDEContent> waiting = {outermost}; !waiting.empty();) {
    const PDEContent content = waiting.back();
    waiting.pop_back();
    // Backwards, because a removal moves the elements after it down by one, and those have been
    // dealt with already.
    for (int index = host::PDEContentGetNumElems(content) - 1; index >= 0; --index) {
      const PDEElement element = host::PDEContentGetElem(content, index);
      if (!host::PDEElementIsVisible(element, context)) {
        // Whatever a hidden element holds goes with it, so its inside is not searched.
        host::PDEContentRemoveElem(content, index);
      } else if (const PDEContent inner = InnerContent(element)) {
        waiting.push_back(inner);
      }
    }
  }
}

// One that cannot be read is left out.
void ForEachShownAnnotation(PDPage page, const auto& visit) {
  constexpr uint32_t kNotShown = kPDAnnotInvisible | kPDAnnotHidden | kPDAnnotNoView;
  const int count = host::PDPageGetNumAnnots(page);
  for (int index = 0; index < count; ++index) {
    // Caught for each annotation, so that a broken one does not end the loop.
    IgnoreHostError([&] {
      const CosObject annotation = host::PDPageGetAnnot(page, index);
      if ((host::PDAnnotGetFlags(annotation) & kNotShown) == 0) visit(annotation);
    });
  }
}

CosObject GetNormalAppearance(CosObject annotation) {
  CosObject appearance = annotation.Get("AP");
  if (appearance.IsDict()) appearance = appearance.Get("N");
  // "N" is either the appearance itself or a dictionary of appearances by state. For a check box
  // whose "AS" is On, it is the stream under On. Anything that does not end at a stream comes back
  // as a null object, which CopyAppearances skips.
  if (const CosObject state = annotation.Get("AS"); appearance.IsDict() && state.IsName()) {
    appearance = appearance.Get(state.NameValue().c_str());
  }
  return appearance.IsStream() ? appearance : CosObject();
}

ASFixedRect Union(ASFixedRect a, ASFixedRect b) {
  return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

ASFixedRect GetPageMarkedArea(PDPage page) {
  ASFixedRect area = host::PDPageGetBBox(page);
  ForEachShownAnnotation(page, [&](CosObject annotation) {
    // Replies and state notes belong to another annotation, and one without a normal appearance
    // has nothing to draw, so they do not widen the area.
    const bool is_reply = !annotation.Get("IRT").IsNull() || !annotation.Get("State").IsNull();
    if (is_reply || annotation.Get("AP").Get("N").IsNull()) return;
    const ASFixedRect box = host::PDAnnotGetRect(annotation);
    // On a page without content of its own, the first annotation's box replaces the empty one; a
    // union would stretch the area to wherever the empty box lies.
    area = HasArea(area) ? Union(area, box) : box;
  });
  return area;
}

std::vector<PlacedForm> CopyAppearances(PDPage page, PDOCContext context, CosDoc target) {
  std::vector<PlacedForm> copies;
  ForEachShownAnnotation(page, [&](CosObject annotation) {
    const CosObject appearance = GetNormalAppearance(annotation);
    if (appearance.IsNull()) return;
    const HostPdeObject element(host::PDEFormCreateFromCosObj(appearance, kIdentity));
    // Taken before hidden elements are removed, and used both as the copy's box and for the
    // matrix, so the two agree.
    const ASFixedRect box = host::PDEElementGetBBox(element.get());
    const ASFixedRect place = host::PDAnnotGetRect(annotation);
    // BoxToBoxMatrix divides by the width and height of the box, and an empty rectangle would show
    // nothing.
    if (!HasArea(box) || !HasArea(place)) return;
    const PDEContent content = host::PDEFormGetContent(element.get());
    RemoveHiddenElements(content, context);
    // The appearance is stretched to fill the annotation's rectangle: a box 100 wide in a
    // rectangle 50 wide is halved. Width and height scale separately.
    copies.push_back({host::PDEContentToCosObj(content, box, target), BoxToBoxMatrix(box, place)});
  });
  return copies;
}

CosObject FormOfForms(const std::vector<PlacedForm>& forms, ASFixedRect box, CosDoc target) {
  const HostPdeObject content(host::PDEContentCreate());
  for (const auto& [form, matrix] : forms) {
    // The forms are added in order, so later ones cover earlier ones.
    const HostPdeObject element(host::PDEFormCreateFromCosObj(form, matrix));
    host::PDEContentAddElem(content.get(), kPDEAfterLast, element.get());
  }
  return host::PDEContentToCosObj(content.get(), box, target);
}

CosObject BuildPageForm(CosDoc target, PDPage page, PDOCContext context, bool marked_area_only) {
  const ASFixedRect box = marked_area_only ? GetPageMarkedArea(page) : host::PDPageGetCropBox(page);
  const HostPageContent content(host::PDPageAcquirePDEContent(page));
  // The changed content is turned into a form below, but not set back into the source page.
  RemoveHiddenElements(content.get(), context);
  CosObject form = host::PDEContentToCosObj(content.get(), box, target);

  if (std::vector<PlacedForm> forms = CopyAppearances(page, context, target); !forms.empty()) {
    // The page's own content goes first, so that the annotations lie on top. Without annotations,
    // the form is used as it is, with no wrapper.
    forms.insert(forms.begin(), {form, kIdentity});
    form = FormOfForms(forms, box, target);
  }
  if (host::PDPageGetRotate(page) == 0) return form;
  const ASFixedMatrix upright = host::PDPageGetDefaultMatrix(page);
  // The box has to be turned along with the form: a page of 600 by 800 turned by 90 degrees needs
  // a box of 800 by 600.
  return FormOfForms({{form, upright}}, host::ASFixedMatrixTransformRect(upright, box), target);
}

}  // namespace

CosObject CopyPageToForm(PDDoc target, PDDoc source, int page_index, bool marked_area_only) {
  const int last = host::PDDocGetNumPages(source) - 1;
  // Of 3 pages, index 7 gives the last, 2, and -1 gives 0. The lower bound is applied last, so a
  // document without pages asks for page 0 and not -1.
  const HostPage page(host::PDDocAcquirePage(source, std::max(std::min(page_index, last), 0)));
  return BuildPageForm(host::PDDocGetCosDoc(target), page.get(), host::PDDocGetOCContext(source),
                       marked_area_only);
}

}  // namespace ravelo
