#include "host/pdf/content/listing.h"

#include <deque>

#include "host/pdf/content/content.h"
#include "host/pdf/content/resources.h"

namespace ravelo::pdfhost {
namespace {

// Layers that are nested deeper count as plain marked content.
constexpr size_t kDeepestLayer = 32;

class StoredXObject : public StoredElement {
 public:
  StoredXObject(Span span, StoredContent& outer, const Object& xobject)
      : StoredElement(IsForm(xobject) ? kPDEForm : kPDEImage, span),
        outer_(outer),
        xobject_(xobject) {}

  Object Layer() const override { return Get(xobject_, "/OC"); }
  CosObj XObject() const override { return outer_.document().Wrap(xobject_); }

  PDEContent Inside() override {
    if (!inside_) {
      if (auto stored = outer_.Open(xobject_)) inside_ = Content::Inner(std::move(stored));
    }
    return inside_.get();
  }

 private:
  StoredContent& outer_;
  Object xobject_;
  std::unique_ptr<Content> inside_;
};

class Container : public StoredElement {
 public:
  Container(Span span, const Object& layer, std::unique_ptr<Content> inside)
      : StoredElement(kPDEContainer, span), layer_(layer), inside_(std::move(inside)) {}

  Object Layer() const override { return layer_; }
  PDEContent Inside() override { return inside_.get(); }

 private:
  Object layer_;
  std::unique_ptr<Content> inside_;
};

class Lister {
 public:
  explicit Lister(std::shared_ptr<StoredContent> content) : content_(std::move(content)) {}

  StoredElements Run() {
    const std::string& bytes = content_->bytes();
    ForEachOperation(bytes, [this](const Operation& operation) { Take(operation); });
    while (levels_.size() > 1) EndLayer(bytes.size());
    return std::move(levels_.back().elements);
  }

 private:
  // The content itself, or a layer that is open.
  struct Level {
    Object layer;
    size_t begin = 0;
    size_t open_marks = 0;  // Other marked content, which makes no element.
    StoredElements elements;
  };

  void Take(const Operation& operation) {
    if (operation.FillsOrStrokes()) {
      Add<StoredElement>(kPDEPath, operation.span);
    } else if (operation.ShowsText()) {
      Add<StoredElement>(kPDEText, operation.span);
    } else if (operation.name == "EI") {
      Add<StoredElement>(kPDEImage, operation.span);
    } else if (operation.name == "sh") {
      Add<StoredElement>(kPDEShading, operation.span);
    } else if (operation.name == "Do") {
      const Object xobject = Resource(content_->resources(), "/XObject", operation.Name(1));
      Add<StoredXObject>(operation.span, *content_, xobject);
    } else if (operation.BeginsMarkedContent()) {
      BeginMarkedContent(operation);
    } else if (operation.name == "EMC" && levels_.back().open_marks > 0) {
      --levels_.back().open_marks;
    } else if (operation.name == "EMC" && levels_.size() > 1) {
      EndLayer(operation.span.end);
    }
  }

  void BeginMarkedContent(const Operation& operation) {
    Object layer = LayerBegunBy(operation, content_->resources());
    if (layer.isDictionary() && levels_.size() <= kDeepestLayer) {
      levels_.push_back({layer, operation.span.begin});
    } else {
      ++levels_.back().open_marks;
    }
  }

  void EndLayer(size_t end) {
    Level level = std::move(levels_.back());
    levels_.pop_back();
    Add<Container>(Span{level.begin, end}, level.layer,
                   Content::Inner(content_, std::move(level.elements)));
  }

  template <typename T, typename... Arguments>
  void Add(Arguments&&... arguments) {
    StoredElements& elements = levels_.back().elements;
    elements.push_back(std::make_unique<T>(std::forward<Arguments>(arguments)...));
    content_->NoteElement(elements.back()->Layer());
  }

  std::shared_ptr<StoredContent> content_;
  std::deque<Level> levels_{1};
};

}  // namespace

StoredElements ListElements(const std::shared_ptr<StoredContent>& content) {
  return Lister(content).Run();
}

}  // namespace ravelo::pdfhost
