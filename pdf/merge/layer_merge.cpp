/*
 * Builds a layered document in two stages. For each source, MergeDocs stores the pages as forms
 * and makes a new list of sheets: SheetUnder carries over what earlier sources show, and
 * PlacePageAsForm puts the source's page on top. Finish, called once after the last source, turns
 * the sheets into real pages and lists the layers. The sizes of sources and forms add up over all
 * calls, so the bound on growth holds for the whole result.
 */
#include "pdf/merge/layer_merge.h"

#include <algorithm>

#include "pdf/host/handles.h"
#include "platform/files.h"

namespace ravelo {
namespace {

bool FailAsTooLarge() { return Fail(MERGE_E_INVALID_ARG, "a page is too large for a layer"); }

// The forms of layers hold the content of each page that shows something of its own. A result that
// would still be many times larger than its sources is refused before it is written.
constexpr uint64_t kMostGrowth = 8;
// Leaves room for small sources: with 1 MiB of them the forms may take 8 + 16 = 24 MiB.
constexpr uint64_t kGrowthAllowance = uint64_t{16} << 20;

// A size that cannot be found counts as 0, so such a source adds nothing to the limit on growth.
uint64_t FileSize(PDDoc document) {
  const HostPath path(host::ASFileAcquirePathName(host::PDDocGetFile(document)));
  const HostText text(host::ASFileSysGetPathText(path.get()));
  const std::optional<FileInfo> info = GetFileInfo(host::ASTextGetUnicode(text.get()));
  return info ? info->size : 0;
}

// Pages that use the same of their resources share them.
CosObject ResourcesOfForm(PDPage page) {
  // The host may lack this call, and the call may give null. The page's full resource dictionary
  // serves in both cases.
  if (host::PDPageGetUsedCosResources.offered()) {
    if (const CosObject used(host::PDPageGetUsedCosResources(page)); !used.IsNull()) return used;
  }
  return CosObject(host::PDPageGetCosResources(page));
}

CosObject PageObject(PDDoc document, int index) {
  return host::PDPageGetCosObj(HostPage(host::PDDocAcquirePage(document, index)).get());
}

void CopyInfoEntries(CosDocument source, CosDocument target) {
  if (!source.Info().IsDict()) return;
  for (const auto& [key, value] : source.Info().Entries()) {
    target.Info().Put(key.c_str(), value.IsString() ? target.NewString(value.StringValue())
                                                    : target.Import(value));
  }
}

}  // namespace

bool CMerge::MergeDocs(PDDoc result, PDDoc source, bool entries_from_source) {
  const CosDocument target(result);
  const CosObject layer = NewLayerOcg(target);
  const int pages = host::PDDocGetNumPages(source);
  // Added before any page is placed, because the check in PlacePageAsForm counts this source too.
  sources_size_ += FileSize(source);
  std::vector<Sheet> sheets;
  Forms forms;
  // Runs to the longer side: with 3 sheets so far and a source of 5 pages, 5 sheets are made.
  for (int i = 0; i < std::max<ptrdiff_t>(pages, std::ssize(sheets_)); ++i) {
    Sheet& sheet = sheets.emplace_back(SheetUnder(i));
    if (const std::optional<int> index = PageFor(i, pages)) {
      // Up to the last page each round shows a different page, so the forms of the one before must
      // go. Beyond it the last page repeats, and its forms are kept for reuse at the same offset.
      if (i < pages) forms.of_page.clear();
      const HostPage page(host::PDDocAcquirePage(source, *index));
      if (!PlacePageAsForm(page.get(), layer, forms, sheet)) return false;
    }
  }
  const CosObject own_order = CopyOCProperties(target, CosDocument(source));
  if (entries_from_source) {
    CopyInfoEntries(CosDocument(source), target);
    CopyCatalogEntries(source, target);
  }
  // The cache lets objects that several pages use be copied once. Anything imported from this
  // source later would be copied anew, so all its imports stand above.
  host::CosDocClearCopyCache(CosDocument(source).handle());
  layers_.push_back({layer, own_order});
  // Replaced only now, since SheetUnder reads the old sheets all through the loop. A page that
  // fails thus leaves the sheets and layers of the earlier sources as they were.
  sheets_ = std::move(sheets);
  return true;
}

// Which of a document's pages shows on the result's page of that index.
std::optional<int> CMerge::PageFor(int index, int count) const {
  // Serves both for a source's pages and for the sheets so far. With a count of 3, index 4 gives 2
  // if the last page repeats, and nothing if not; a count of 0 gives nothing.
  if (index < count) return index;
  if (repeat_last_page_ && count > 0) return count - 1;
  return std::nullopt;
}

// A sheet with all that the earlier sources show there as its lower part, and no upper part yet.
CMerge::Sheet CMerge::SheetUnder(int index) const {
  const std::optional<int> earlier_index = PageFor(index, static_cast<int>(sheets_.size()));
  if (!earlier_index) return {};
  const Sheet& earlier = sheets_[*earlier_index];
  Sheet sheet{.size = earlier.size, .lower = earlier.lower, .lower_size = earlier.size};
  // Adding the group's offset to each form keeps the lower part a flat list, so nesting does not
  // grow with the sources. A form at 10, 0 in a group at 5, 20 now lies at 15, 20.
  for (auto& [form, offset] : sheet.lower) {
    offset.x += earlier.lower_offset.x;
    offset.y += earlier.lower_offset.y;
  }
  // This form has its offset in its own matrix, so it is drawn at 0, 0. It goes last to lie above
  // the others.
  if (earlier.upper) sheet.lower.push_back({*earlier.upper});
  return sheet;
}

bool CMerge::PlacePageAsForm(PDPage page, CosObject layer, Forms& forms, Sheet& sheet) {
  const auto size = ShownSize(host::PDPageGetCropBox(page), host::PDPageGetRotate(page));
  if (!size) return FailAsTooLarge();
  const auto placement = ComputeLayerPlacement(alignment_, sheet.lower_size, *size);
  // The shift of the upper page goes into the form's matrix, not into the text that draws it. The
  // sum may leave 32 bits even if both numbers fit, hence the checked addition.
  ASFixedMatrix matrix = host::PDPageGetDefaultMatrix(page);
  if (!placement || __builtin_add_overflow(matrix.h, placement->upper.x, &matrix.h) ||
      __builtin_add_overflow(matrix.v, placement->upper.y, &matrix.v)) {
    return FailAsTooLarge();
  }
  sheet.size = placement->size;
  sheet.lower_offset = placement->lower;
  // A new entry starts as null, which means that the page has no form at this offset yet. The
  // offset is enough as a key because the map holds the forms of a single page.
  CosObject& form = forms.of_page[{matrix.h, matrix.v}];
  if (form.IsNull()) {
    const ASFixedRect box = host::PDPageGetCropBox(page);
    const CosObject resources = ResourcesOfForm(page);
    const auto key =
        std::tuple(host::CosObjGetID(CosObject(host::PDPageGetCosObj(page)).Get("Contents")),
                   host::CosObjGetID(resources),
                   std::array{box.left, box.bottom, box.right, box.top, matrix.a, matrix.b,
                              matrix.c, matrix.d, matrix.h, matrix.v});
    // Direct objects have the ID 0, so two unrelated pages could seem to name the same content or
    // resources.
    const bool shareable = std::get<0>(key) != 0 && std::get<1>(key) != 0;
    if (const auto known = forms.shared.find(key); shareable && known != forms.shared.end()) {
      form = known->second;
    } else {
      form = CVelm(CosDocument(host::CosObjGetDoc(layer)))
                 .BuildPageForm(page, matrix, resources, forms.joins);
      if (form.IsNull()) return Fail(MERGE_E_NO_MEMORY, "a page's content is too long for a layer");
      // Only forms that are built here count; one that is reused takes no more room.
      forms_size_ += form.StreamBytes(kCosStreamStored).size();
      if (forms_size_ > kMostGrowth * sources_size_ + kGrowthAllowance) {
        return Fail(MERGE_E_NO_MEMORY, "the layers would be many times larger than their sources");
      }
      // One mark is enough even for a shared form: the shared forms live for a single MergeDocs
      // call, so all their users are on this layer.
      MarkFormWithOcg(form, layer);
      if (shareable) forms.shared.emplace(key, form);
    }
  }
  sheet.upper = form;
  return true;
}

void CMerge::CopyCatalogEntries(PDDoc source, CosDocument result) {
  const CosObject from = CosDocument(source).Root();
  for (const char* key : {"PageLayout", "PageMode", "ViewerPreferences"}) {
    result.Root().Put(key, result.Import(from.Get(key)));
  }
  const CosObject action = from.Get("OpenAction");
  if (!action.IsDict()) return;
  const CosObject copy = result.Import(action);
  result.Root().Put("OpenAction", copy);
  if (action.Get("D").Length() == 0) return;
  const CosObject page = action.Get("D").At(0);
  // The result has no pages yet, so the index is remembered and Finish fills in the page. It stays
  // right, because page i lies on sheet i and later sources do not reorder sheets.
  for (int i = 0; i < host::PDDocGetNumPages(source) && !open_page_; ++i) {
    if (host::CosObjEqual(page, PageObject(source, i))) open_page_ = {copy.Get("D"), i};
  }
}

void CMerge::Finish(PDDoc result) const {
  const CosDocument target(result);
  AddLayerOcgs(target, layers_);
  // Each page is inserted after the one of this index, so counting up from before the first keeps
  // the order of the sheets.
  int last = kPDBeforeFirstPage;
  for (const Sheet& sheet : sheets_) {
    std::vector<CosObject> forms;
    if (!sheet.lower.empty()) {
      forms.push_back(
          CVelm(target).BuildGroupForm(sheet.lower, sheet.lower_size, sheet.lower_offset));
    }
    // Comes after the group to be drawn over it. Without a lower part this form is the first and
    // is named FM1.
    if (sheet.upper) forms.push_back(*sheet.upper);

    const HostPage page(host::PDDocCreatePage(
        result, last++, {.top = sheet.size.height, .right = sheet.size.width}));
    for (size_t i = 0; i < forms.size(); ++i) {
      host::PDPageAddCosResource(page.get(), "XObject", FormName(i).c_str(), forms[i]);
      host::PDPageAddCosContents(page.get(), target.NewFlateStream(DrawingText(FormName(i))));
    }
  }
  if (open_page_) {
    host::CosArrayPut(open_page_->destination, 0, PageObject(result, open_page_->index));
  }
}

}  // namespace ravelo
