// Laying documents over one another, each on a layer of its own.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "pdf/merge/form_builder.h"
#include "pdf/merge/optional_content.h"

namespace ravelo {

// Each source's pages go into the result as forms at once, but the result gets its own pages only
// when all sources are in: a later source may enlarge a page and shift what lies on it. So a source
// is copied once, and forms nest two deep for any number of sources, where viewers give up at a few
// dozen levels. Every call may throw a HostError.
class CMerge {
 public:
  CMerge(LayerAlignment alignment, bool repeat_last_page)
      : alignment_(alignment), repeat_last_page_(repeat_last_page) {}

  // Lays the source over the earlier ones. With `entries_from_source` the result also takes its
  // document information and the way in which it opens. After a failure nothing of it is shown.
  bool MergeDocs(PDDoc result, PDDoc source, bool entries_from_source);

  // Gives the result its pages and lists its layers.
  void Finish(PDDoc result) const;

 private:
  // A page of the result: the newest source's page over those of the earlier ones. One of the two
  // may be missing.
  struct Sheet {
    PageSize size;
    std::vector<DrawnForm> lower;
    PageSize lower_size;
    PageOffset lower_offset;
    std::optional<CosObject> upper;
  };

  // The destination of the open action, whose page does not exist yet.
  struct OpenPage {
    CosObject destination;
    int index;
  };

  // The forms of one page, by where they put it, so that a page that repeats is not stored again.
  using PageForms = std::map<std::pair<ASFixed, ASFixed>, CosObject>;
  // Pages that name one content and one resource dictionary, and have one crop box and matrix,
  // show the same: by those, their form.
  using SharedForms = std::map<std::tuple<ASInt32, ASInt32, std::array<ASFixed, 10>>, CosObject>;
  struct Forms {
    PageForms of_page;
    SharedForms shared;
    CVelm::JoinedContents joins;
  };

  std::optional<int> PageFor(int index, int count) const;
  Sheet SheetUnder(int index) const;
  bool PlacePageAsForm(PDPage page, CosObject layer, Forms& forms, Sheet& sheet);
  void CopyCatalogEntries(PDDoc source, CosDocument result);

  LayerAlignment alignment_;
  bool repeat_last_page_;
  std::vector<SourceLayer> layers_;
  std::vector<Sheet> sheets_;
  std::optional<OpenPage> open_page_;
  uint64_t sources_size_ = 0;
  uint64_t forms_size_ = 0;
};

}  // namespace ravelo
