#include "host/pdf/insertion/transfer.h"

#include "host/pdf/geometry.h"

namespace ravelo::pdfhost {

Transfer::Transfer(Document& source, Document& target)
    : target_(target),
      copier_(source.CopierTo(target)),
      source_catalog_(source.pdf().getRoot()),
      first_index_(static_cast<int>(target.pdf().getAllPages().size())) {
  source.pdf().pushInheritedAttributesToPage();
  const Objects& originals = source.pdf().getAllPages();
  // A link may lead to a later page, so all are known to the copier before the first is filled.
  for (const Object& page : originals) copier_.Map(page, pages_.emplace_back(NewDictionary()));
  for (size_t i = 0; i < originals.size(); ++i) FillPage(originals[i], pages_[i]);
}

void Transfer::FillPage(Object page, Object copy) {
  for (const auto& [key, value] : page.getDictAsMap()) {
    // The page tree and the structure tree stay behind.
    if (key != "/Parent" && key != "/StructParents") copy.replaceKey(key, Copy(value));
  }
  if (!Get(copy, "/MediaBox").isRectangle()) {
    copy.replaceKey("/MediaBox", Object::newArray(VisibleBox(page)));
  }
}

Objects Transfer::CopyItems(const Object& array) {
  Objects copies;
  for (const Object& item : Items(array)) {
    if (Object copy = Copy(item); !copy.isNull()) copies.push_back(copy);
  }
  return copies;
}

Object Transfer::NewDictionary() {
  return dictionaries_.emplace_back(target_.pdf().makeIndirectObject(Object::newDictionary()));
}

void Transfer::Commit() {
  for (const Object& page : pages_) target_.pdf().addPage(page, false);
  for (const auto& step : commit_steps_) step();
}

}  // namespace ravelo::pdfhost
