/*
 * Adds placed forms to the pages of a document, all with one graphics state that holds the
 * opacity, and takes them out again if the user stops. ApplyWatermarkToPages registers the layer
 * first, then goes through the pages and reports progress before each. DrawPlacement marks what it
 * has drawn in the placement itself, and UndoPagePlacements goes by those marks. PendingChanges
 * keeps a flag set on the document while this lasts.
 */
#include "pdf/watermark/page_drawing.h"

#include <algorithm>
#include <exception>

#include "pdf/watermark/piece_info.h"
#include "pdf/watermark/watermark_layer.h"

namespace ravelo {
namespace {

HostPdeObject CreateWatermarkExtGState(const CosDocument& cos, double opacity) {
  // The opacity is a percentage: 50 becomes 0.5, and values outside 0 to 100 are held to the ends.
  // It goes in twice, as "ca" for fills and "CA" for strokes.
  const ASFixed alpha = host::ASFloatToFixed(std::clamp(opacity / 100, 0.0, 1.0));
  return HostPdeObject(host::PDEExtGStateCreate(cos.NewDict({{"Type", cos.NewName("ExtGState")},
                                                             {"BM", cos.NewName("Normal")},
                                                             {"ca", cos.NewFixed(alpha)},
                                                             {"CA", cos.NewFixed(alpha)}})));
}

// Whether the matrix leaves a form no area.
bool IsDegenerate(const ASFixedMatrix& matrix) {
  // A determinant of zero, compared as products in 64 bits because two fixed-point numbers
  // multiplied overflow 32. Such a matrix flattens the form to a line or a point.
  return int64_t{matrix.a} * matrix.d == int64_t{matrix.b} * matrix.c;
}

void SetClip(PDEElement element, ASFixedRect box) {
  const auto span = [](ASFixed from, ASFixed to) {
    // The rectangle segment wants a width and a height. From -30000 to 30000 is 60000 points, more
    // than a 16.16 fixed-point number holds, so the difference is taken in 64 bits and capped.
    return static_cast<ASFixed>(std::min<int64_t>(int64_t{to} - from, INT32_MAX));
  };
  const HostPdeObject path(host::PDEPathCreate());
  host::PDEPathAddSegment(path.get(), kPDERect, box.left, box.bottom, span(box.left, box.right),
                          span(box.bottom, box.top));
  host::PDEPathSetPaintOp(path.get(), kPDEFill);
  const HostPdeObject clip(host::PDEClipCreate());
  host::PDEClipAddElem(clip.get(), path.get());
  host::PDEElementSetClip(element, clip.get());
}

void DrawPlacement(PagePlacement& placement, PDPage page, const PDEGraphicState& state,
                   bool background) {
  const auto& [matrix, clip] = placement.position;
  // The placement stays marked as not drawn, so an undo will not look for it.
  if (IsDegenerate(matrix)) return;
  // Placements are reckoned on the page as it is shown, upright. The inverse of the default matrix
  // leads from there back to the page's own coordinates, and the clip has to go the same way as
  // the form.
  const ASFixedMatrix to_page = host::ASFixedMatrixInvert(host::PDPageGetDefaultMatrix(page));
  const HostPdeObject element(
      host::PDEFormCreateFromCosObj(placement.form, host::ASFixedMatrixConcat(to_page, matrix)));
  if (clip) SetClip(element.get(), host::ASFixedMatrixTransformRect(to_page, *clip));
  host::PDEElementSetGState(element.get(), &state);

  const HostPageContent content(host::PDPageAcquirePDEContent(page));
  // With several placements, a later one goes below the earlier ones in the background and above
  // them in the foreground. RemovePlacementFromPage searches from the matching end.
  host::PDEContentAddElem(content.get(), background ? kPDEBeforeFirst : kPDEAfterLast,
                          element.get());
  host::PDPageSetPDEContent(page, content.get());
  // Set last: if a call above throws, the page's content was not replaced, and an undo must not
  // remove some other watermark in its stead.
  placement.drawn = true;
}

void ApplyPagePlacements(PagePlacementList& list, PDDoc doc, const PDEGraphicState& state,
                         bool background) {
  const HostPage page(host::PDDocAcquirePage(doc, list.page));
  for (PagePlacement& placement : list.placements) {
    DrawPlacement(placement, page.get(), state, background);
  }
  host::PDPageNotifyContentsChanged(page.get());
}

// Removes the watermark that was drawn last: the lowest one behind the page, or else the topmost.
void RemovePlacementFromPage(PDPage page, bool background) {
  const HostPageContent content(host::PDPageAcquirePDEContent(page));
  const int count = host::PDEContentGetNumElems(content.get());
  for (int step = 0; step < count; ++step) {
    // For 5 elements, the search goes 0, 1, 2 in the background and 4, 3, 2 in the foreground.
    const int index = background ? step : count - 1 - step;
    const PDEElement element = host::PDEContentGetElem(content.get(), index);
    if (host::PDEObjectGetType(element) == kPDEForm &&
        IsWatermarkForm(host::PDEFormGetCosObj(element))) {
      // Just one form is removed per call. IsWatermarkForm also recognizes watermarks that were
      // there before, so there must be exactly one call for each placement drawn.
      host::PDEContentRemoveElem(content.get(), index);
      return host::PDPageSetPDEContent(page, content.get());
    }
  }
}

void UndoPagePlacements(const PagePlacementList& list, PDDoc doc, bool background) {
  for (const PagePlacement& placement : list.placements) {
    if (!placement.drawn) continue;
    RemovePlacementFromPage(HostPage(host::PDDocAcquirePage(doc, list.page)).get(), background);
  }
}

}  // namespace

PendingChanges::PendingChanges(PDDoc doc) : doc_(doc) {
  IgnoreHostError([&] {
    // If the flag is already set, an outer run owns it, and the destructor must leave it alone.
    outermost_ = (host::PDDocGetFlags(doc) & kPDDocChangesPending) == 0;
    if (outermost_) host::PDDocSetFlags(doc, kPDDocChangesPending);
  });
}

PendingChanges::~PendingChanges() {
  // A destructor must not let an exception out, least of all while a HostError is on its way up.
  if (outermost_) IgnoreHostError([&] { host::PDDocClearFlags(doc_, kPDDocChangesPending); });
}

bool ApplyWatermarkToPages(PDDoc doc, const CWatermarkParams& params, CosObject ocg, bool pdf_a,
                           std::span<PagePlacementList> pages) {
  const CosDocument cos(doc);
  const HostPdeObject opacity = CreateWatermarkExtGState(cos, params.opacity);
  PDEGraphicState state = host::PDEDefaultGState();
  // The state holds a bare pointer, so the handle above has to live until the last page is drawn.
  state.extGState = opacity.get();
  UpdateOCProperties(cos, ocg, pdf_a);

  const PendingChanges changes(doc);
  std::exception_ptr failure;
  for (int64_t done = 0; PagePlacementList & list : pages) {
    constexpr int64_t kShare = kProgressAtEnd - kProgressAtDrawing;
    // The count is of pages already finished, so the first report is exactly kProgressAtDrawing.
    // The division is never by zero, as the loop does not run without pages.
    if (!params.ReportWatermarkProgress(kStageDrawing,
                                        kProgressAtDrawing + kShare * done++ / std::ssize(pages))) {
      RemoveWatermarkOcg(cos, pdf_a);
      // Goes over all pages, including those not yet reached; their placements are not marked as
      // drawn and are passed over.
      for (const PagePlacementList& each : pages) UndoPagePlacements(each, doc, params.background);
      return false;
    }
    try {
      ApplyPagePlacements(list, doc, state, params.background);
    } catch (const HostError&) {
      // A later failure replaces an earlier one, so the last is what the caller gets. Pages that
      // were drawn stay drawn, and the layer stays registered.
      failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return true;
}

}  // namespace ravelo
