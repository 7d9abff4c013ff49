// Drawing a watermark's forms into the pages.
#pragma once

#include <span>

#include "pdf/watermark/stamp_pages.h"

namespace ravelo {

// Tells the host, as long as it lives, that a run of changes is under way. Runs may be nested.
class PendingChanges {
 public:
  explicit PendingChanges(PDDoc doc);
  PendingChanges(const PendingChanges&) = delete;
  PendingChanges& operator=(const PendingChanges&) = delete;
  ~PendingChanges();

 private:
  PDDoc doc_;
  bool outermost_ = false;
};

// Registers the layer and draws. When the progress procedure says stop, both are undone and the
// answer is false. A page that cannot be changed does not keep the others from being drawn; its
// HostError is thrown at the end. `pdf_a` is IsPdfA of the document.
bool ApplyWatermarkToPages(PDDoc doc, const CWatermarkParams& params, CosObject ocg, bool pdf_a,
                           std::span<PagePlacementList> pages);

}  // namespace ravelo
