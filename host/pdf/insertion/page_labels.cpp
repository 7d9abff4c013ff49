/*
 * Moves the source's label ranges to where its pages land in the target. Each transfer hands its
 * ranges at commit to the target's one PageLabels part, which writes them all as a single number
 * tree in BeforeSave.
 */
#include "host/pdf/insertion/transfer.h"

namespace ravelo::pdfhost {
namespace {

using Ranges = std::map<int, Object>;  // By the index of their first page.

// The target gets labels only when some source has them.
class PageLabels : public DocumentPart {
 public:
  explicit PageLabels(Document& document) : pdf_(document.pdf()) {}

  // Pages without a label show their number in the target.
  void Add(int first_index, Ranges ranges) {
    wanted_ = wanted_ || !ranges.empty();
    // Neither call replaces a range that is there, so the default is used only when none starts at
    // the first page. For first_index 10 it counts on from 11.
    ranges_.merge(ranges);
    ranges_.try_emplace(first_index,
                        Object::newDictionary({{"/S", Object::newName("/D")},
                                               {"/St", Object::newInteger(first_index + 1)}}));
  }

  void BeforeSave() override {
    if (!wanted_) return;
    Objects numbers;
    for (const auto& [index, range] : ranges_) {
      numbers.insert(numbers.end(), {Object::newInteger(index), range});
    }
    Subdictionary(pdf_.getRoot(), "/PageLabels").replaceKey("/Nums", Object::newArray(numbers));
  }

 private:
  QPDF& pdf_;
  Ranges ranges_;
  bool wanted_ = false;
};

}  // namespace

void BringPageLabels(Transfer& transfer) {
  // A default range from a source without pages would take the index at which the next source
  // starts.
  if (transfer.pages().empty()) return;
  Ranges ranges;
  for (auto [key, range] : TreeEntries(transfer.SourceEntry("/PageLabels"), "/Nums")) {
    // A key that is no integer becomes -1 and is dropped.
    const int index = key.isInteger() ? key.getIntValueAsInt() : -1;
    if (index >= 0 && index < std::ssize(transfer.pages()) && range.isDictionary()) {
      ranges.emplace(transfer.first_index() + index, transfer.Copy(range));
    }
  }
  transfer.OnCommit([&transfer, ranges] {
    transfer.target().Part<PageLabels>().Add(transfer.first_index(), ranges);
  });
}

}  // namespace ravelo::pdfhost
