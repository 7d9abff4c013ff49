/*
 * Walks the pages in ascending order, has the builder make a form for the selected ones, and
 * records where it goes without drawing it. StampPages runs the loop, the progress reports and the
 * numbering, while PageStamper keeps what must last between pages: the builder's context, the
 * results and the tilt of a pair. A watermark split over two pages is built and measured for the
 * first of them, the model, and then placed on both.
 */
#include "pdf/watermark/stamp_pages.h"

#include <cstdlib>

#include "pdf/watermark/page_ranges.h"

namespace ravelo {
namespace {

struct PairEdges {
  CrossPageEdge first, second;
};

// By binding.
constexpr PairEdges kPairEdges[] = {{CrossPageEdge::kRight, CrossPageEdge::kLeft},
                                    {CrossPageEdge::kLeft, CrossPageEdge::kRight},
                                    {CrossPageEdge::kBottom, CrossPageEdge::kTop}};

// Each pair is tilted a little, as by hand, so that only its own two parts fit together.
int RandomTilt(int degrees) {
  constexpr int kTilts = 10;
  return degrees + std::rand() % kTilts;  // NOLINT(cert-msc50-cpp, concurrency-mt-unsafe)
}

// The default matrix brings in the page's rotation: a page of 612 by 792 points turned by 90
// degrees measures 792 by 612 here.
ASFixedRect GetVisiblePageBox(PDDoc doc, int index) {
  const HostPage page(host::PDDocAcquirePage(doc, index));
  return host::ASFixedMatrixTransformRect(host::PDPageGetDefaultMatrix(page.get()),
                                          host::PDPageGetCropBox(page.get()));
}

ASFixedRect ArrayToFixedRect(CosObject array) {
  const auto side = [&](int index) { return host::CosFixedValue(array.At(index)); };
  return {.left = side(0), .top = side(3), .right = side(2), .bottom = side(1)};
}

ASFixedRect GetFormBBox(CosObject form) {
  const CosObject box = form.Get("BBox");
  return box.Length() < 4 ? ASFixedRect{} : ArrayToFixedRect(box);
}

class PageStamper {
 public:
  PageStamper(const CWatermarkParams& params, const FormSizing& sizing, const StampContext& start,
              const FormBuilderProc& builder)
      : context(start), params_(params), sizing_(sizing), builder_(builder) {}

  void PlaceWhole(int page) { PlaceWatermarkOnPage(page, page, params_.rotation, {}); }

  // A page ends the pair that began on the page before, and begins another; in duplex mode it does
  // only one of the two.
  void PlaceHalves(int page, int page_count) {
    const PairEdges edges = kPairEdges[params_.binding];
    const bool odd = page % 2 != 0;
    // In duplex mode pairs begin at odd indexes, so page 1 gets a first part and page 2 the
    // second. The old pair is ended before a new one begins, because beginning one overwrites
    // tilt_.
    if (page > 0 && (!params_.duplex || !odd)) {
      // If the page before was not selected, its first part was not placed and tilt_ belongs to an
      // older pair.
      if (page - 1 != last_first_) tilt_ = RandomTilt(params_.rotation);
      PlaceWatermarkOnPage(page - 1, page, tilt_, edges.second);
    }
    if (!params_.duplex || (odd && page + 1 < page_count)) {
      tilt_ = RandomTilt(params_.rotation);
      PlaceWatermarkOnPage(page, page, tilt_, edges.first);
      last_first_ = page;
    }
  }

  StampContext context;
  StampedPages stamped;

 private:
  // Puts on the target the form that is made and measured for the model page.
  void PlaceWatermarkOnPage(int model, int target, int degrees, CrossPageEdge edge) {
    // Both parts use the model's index and page box, so they carry the same page number and are
    // cut from the same geometry even if the target differs in size. An error from the builder
    // leaves this method; one from measuring is only noted.
    context.pageIndex = model;
    const CosObject form = builder_(context);
    std::optional<FormPosition> position;
    try {
      position = ComputePlacement(params_, GetVisiblePageBox(context.doc, model), GetFormBBox(form),
                                  sizing_, degrees, edge);
    } catch (const HostError& error) {
      stamped.failure = {WMARK_E_EXCEPTION, error.what()};
    }
    if (position) {
      RecordPlacement(target, {form, *position});
    } else if (!form.IsNull()) {
      ++stamped.unplaced;
    }
  }

  void RecordPlacement(int target, const PagePlacement& placement) {
    std::vector<PagePlacementList>& pages = stamped.pages;
    // Pages arrive in ascending order, so a look at the last list is enough to keep two parts on
    // one page together.
    if (pages.empty() || pages.back().page != target) pages.push_back({target});
    pages.back().placements.push_back(placement);
  }

  const CWatermarkParams& params_;
  const FormSizing& sizing_;
  const FormBuilderProc& builder_;
  int last_first_ = -1;
  int tilt_ = 0;
};

}  // namespace

std::optional<StampedPages> StampPages(CWatermarkParams& params, const FormSizing& sizing,
                                       const StampContext& context,
                                       const FormBuilderProc& builder) {
  const bool cross_page = params.crossPage && !sizing.coverWholePage;
  const int count = host::PDDocGetNumPages(context.doc);
  const int start = cross_page && params.duplex ? 1 : 0;
  PageSelector selector{.parity = params.pageParity};
  ParsePageRanges(selector, params.pageRangeText);

  PageStamper stamper(params, sizing, context, builder);
  stamper.context.sequenceBase = params.sequenceBase;
  int first_in_range = start;
  while (first_in_range < count && !PageRangeHolds(selector, first_in_range)) ++first_in_range;
  stamper.context.firstRangePage = first_in_range;

  int counter = params.stampCount;
  for (int page = start; page < count; ++page) {
    // The 64-bit share keeps the product from overflowing. Inside the loop count exceeds start, so
    // the divisor is at least 1.
    constexpr int64_t kShare = kProgressAtDrawing - kProgressAtPlacing;
    if (!params.ReportWatermarkProgress(kStagePlacing,
                                        kProgressAtPlacing + kShare * page / (count - start))) {
      return std::nullopt;
    }
    if (!IsPageSelected(selector, page)) continue;
    if (cross_page) {
      stamper.PlaceHalves(page, count);
    } else {
      stamper.context.stampCount = counter++;
      stamper.PlaceWhole(page);
    }
  }
  // Written back only at the end, so a stop or an exception leaves the caller's count as it was.
  params.stampCount = counter;
  return std::move(stamper.stamped);
}

}  // namespace ravelo
