#include "host/pdf/content/marked_area.h"

#include <algorithm>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/path_outline.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/content/saved_states.h"
#include "host/pdf/content/text_cursor.h"

namespace ravelo::pdfhost {
namespace {

// Forms can draw themselves, or each other ever more often. Past these limits a form counts with
// its whole box.
constexpr size_t kDeepestForm = 32;
constexpr size_t kMostFormBytes = 64 << 20;
constexpr size_t kBytesForOpeningForm = 1 << 10;

struct State {
  QPDFMatrix matrix;
  Rectangle clip;
  Pen pen;
};

// What is shared by the page's content and all forms in it.
struct Search {
  const Layers& layers;
  Rectangle area = kNowhere;
  std::vector<QPDFObjGen> open_forms;
  size_t form_bytes = 0;
};

class MarkFinder {
 public:
  MarkFinder(Search& search, const Object& resources, const State& state)
      : search_(search), resources_(resources), state_(state), text_(resources) {}

  void Run(std::string_view content) {
    ForEachOperation(content, [this](const Operation& operation) {
      FollowState(operation);
      FollowLayers(operation);
      FollowPath(operation);
      Mark(Transformed(text_.Follow(operation).box, state_.matrix));
      FollowObjects(operation);
    });
  }

 private:
  void Mark(const Rectangle& box) {
    if (hidden_depth_ == 0) search_.area = Union(search_.area, Intersection(box, state_.clip));
  }

  void FollowState(const Operation& operation) {
    saved_.Follow(operation, state_);
    if (operation.name == "cm") {
      state_.matrix.concat(operation.Matrix());
    } else if (operation.name == "w") {
      state_.pen.width = operation.Number(1);
    } else if (operation.name == "j") {
      state_.pen.join = operation.Number(1);
    } else if (operation.name == "M") {
      state_.pen.miter_limit = operation.Number(1);
    } else if (operation.name == "gs") {
      const Object parameters = Resource(resources_, "/ExtGState", operation.Name(1));
      state_.pen = {NumberOr(Get(parameters, "/LW"), state_.pen.width),
                    NumberOr(Get(parameters, "/LJ"), state_.pen.join),
                    NumberOr(Get(parameters, "/ML"), state_.pen.miter_limit)};
    }
  }

  void FollowLayers(const Operation& operation) {
    if (operation.BeginsMarkedContent()) {
      if (hidden_depth_ > 0 || !search_.layers.Shows(LayerBegunBy(operation, resources_))) {
        ++hidden_depth_;
      }
    } else if (operation.name == "EMC" && hidden_depth_ > 0) {
      --hidden_depth_;
    }
  }

  void FollowPath(const Operation& operation) {
    path_.Follow(operation);
    if (operation.IsOneOf({"W", "W*"})) clips_ = true;
    if (operation.Strokes()) {
      Mark(path_.StrokeBox(state_.matrix, state_.pen));
    } else if (operation.FillsOrStrokes()) {
      Mark(path_.Box(state_.matrix));
    } else if (operation.name != "n") {
      return;
    }
    if (clips_) state_.clip = Intersection(state_.clip, path_.Box(state_.matrix));
    clips_ = false;
    path_.Clear();
  }

  void FollowObjects(const Operation& operation) {
    const Rectangle unit_square(0, 0, 1, 1);
    if (operation.name == "EI") {
      Mark(Transformed(unit_square, state_.matrix));
    } else if (operation.name == "sh") {
      Object box = Get(Resource(resources_, "/Shading", operation.Name(1)), "/BBox");
      Mark(box.isRectangle() ? Transformed(box.getArrayAsRectangle(), state_.matrix) : state_.clip);
    } else if (operation.name == "Do" && hidden_depth_ == 0) {
      Object xobject = Resource(resources_, "/XObject", operation.Name(1));
      if (!xobject.isStream() || !search_.layers.Shows(Get(xobject, "/OC"))) return;
      if (IsForm(xobject)) return FollowForm(xobject);
      Mark(Transformed(unit_square, state_.matrix));
    }
  }

  void FollowForm(const Object& form) {
    State inner = state_;
    inner.matrix.concat(MatrixOfForm(form));
    inner.clip = Intersection(state_.clip, Transformed(BoxOfForm(form), inner.matrix));
    std::vector<QPDFObjGen>& open = search_.open_forms;
    if (IsEmpty(inner.clip) || std::ranges::count(open, form.getObjGen()) > 0) return;
    if (open.size() >= kDeepestForm || search_.form_bytes > kMostFormBytes) return Mark(inner.clip);

    const DecodedContent decoded = Decode(form);
    RequireUncut(decoded);
    const std::string& content = decoded.bytes;
    search_.form_bytes += content.size() + kBytesForOpeningForm;
    open.push_back(form.getObjGen());
    MarkFinder(search_, ResourcesOfForm(form, resources_), inner).Run(content);
    open.pop_back();
  }

  Search& search_;
  Object resources_;
  State state_;
  SavedStates<State> saved_;
  TextCursor text_;
  PathOutline path_;
  bool clips_ = false;       // The path becomes a clip when it ends.
  size_t hidden_depth_ = 0;  // Marked content that is open, from the outermost hidden layer on.
};

}  // namespace

Rectangle MarkedArea(const Object& page, const Layers& layers) {
  Search search{layers};
  const DecodedContent content = Decode(Get(page, "/Contents"));
  RequireUncut(content);
  MarkFinder(search, ResourcesOfPage(page), {.clip = VisibleBox(page)}).Run(content.bytes);
  return search.area;
}

}  // namespace ravelo::pdfhost
