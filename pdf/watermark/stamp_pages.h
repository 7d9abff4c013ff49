// Choosing the pages for a watermark, and its place on each. No page is changed here.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pdf/host/cos.h"
#include "pdf/watermark/placement.h"
#include "pdf/watermark/text_macros.h"

namespace ravelo {

struct PagePlacement {
  CosObject form;
  FormPosition position;
  bool drawn = false;
};

struct PagePlacementList {
  int page;
  std::vector<PagePlacement> placements;
};

struct StampedPages {
  std::vector<PagePlacementList> pages;
  // Pages that were to get a form which has no size, or no place, on them, and the latest reason
  // that the host gave for one that could not be measured.
  int unplaced = 0;
  Error failure;
};

// The form for a page, or the null object when that is to get nothing.
using FormBuilderProc = std::function<CosObject(const StampContext&)>;

// The pages that get something, in their order; nothing when the progress procedure says stop. A
// page that cannot be measured is left out, and counted. `context` names the document, and the
// parameters' stampCount moves on. May throw a HostError.
std::optional<StampedPages> StampPages(CWatermarkParams& params, const FormSizing& sizing,
                                       const StampContext& context, const FormBuilderProc& builder);

}  // namespace ravelo
