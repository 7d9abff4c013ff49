// Named destinations. Those of the catalog's /Dests and those of the name tree, which readers do
// not tell apart, all go into the target's name tree.
#include <unordered_map>

#include "host/pdf/insertion/transfer.h"
#include "platform/unique_names.h"

namespace ravelo::pdfhost {
namespace {

using Destinations = std::map<std::string, Object>;  // By the bytes of their keys, as in a tree.

class DestinationTree : public DocumentPart {
 public:
  explicit DestinationTree(Document& document) : pdf_(document.pdf()) {}

  // Some readers compare keys as text, so they must differ as text too.
  std::string TakeKey(const std::string& bytes) {
    const std::string text = Object::newString(bytes).getUTF8Value();
    const std::string unique = texts_.Take(text);
    return unique == text ? bytes : Object::newUnicodeString(unique).getStringValue();
  }

  void Add(Destinations& more) { destinations_.merge(more); }

  void BeforeSave() override {
    if (destinations_.empty()) return;
    Objects names;
    for (const auto& [key, destination] : destinations_) {
      names.insert(names.end(), {Object::newString(key), destination});
    }
    const Object tree = Object::newDictionary({{"/Names", Object::newArray(names)}});
    Subdictionary(pdf_.getRoot(), "/Names").replaceKey("/Dests", pdf_.makeIndirectObject(tree));
  }

 private:
  QPDF& pdf_;
  UniqueNames texts_;
  Destinations destinations_;
};

class DestinationMover {
 public:
  explicit DestinationMover(Transfer& transfer)
      : transfer_(transfer), tree_(transfer.target().Part<DestinationTree>()) {}

  Destinations CopyNamed() {
    auto entries = TreeEntries(Get(transfer_.SourceEntry("/Names"), "/Dests"), "/Names");
    if (Object older = transfer_.SourceEntry("/Dests"); older.isDictionary()) {
      for (const auto& [name, value] : older.getDictAsMap()) {
        entries.emplace_back(Object::newName(name), value);
      }
    }
    Destinations copies;
    for (auto& [name, value] : entries) {
      Object destination = value.isDictionary() ? Get(value, "/D") : value;
      if (!IsName(name) || !destination.isArray()) continue;
      copies.emplace(KeyOf(name), WithPageObject(transfer_.Copy(destination)));
    }
    return copies;
  }

  void Redirect(Object holder, const std::string& key) {
    Object destination = Get(holder, key);
    if (IsName(destination)) holder.replaceKey(key, Object::newString(KeyOf(destination)));
    if (destination.isArray()) WithPageObject(destination);
  }

 private:
  static bool IsName(Object object) { return object.isString() || object.isName(); }

  // A name that the source uses without defining it gets a key too, or it might come to mean a
  // page of another source.
  const std::string& KeyOf(Object name) {
    const std::string bytes = name.isName() ? name.getName().substr(1) : name.getStringValue();
    const auto [entry, is_new] = keys_.try_emplace(bytes);
    if (is_new) entry->second = tree_.TakeKey(bytes);
    return entry->second;
  }

  // Readers also follow a page's index, which would count from the wrong start in the target.
  Object WithPageObject(Object destination) const {
    if (destination.getArrayNItems() == 0 || !destination.getArrayItem(0).isInteger()) {
      return destination;
    }
    const Objects& pages = transfer_.pages();
    const int index = destination.getArrayItem(0).getIntValueAsInt();
    destination.setArrayItem(
        0, index >= 0 && index < std::ssize(pages) ? pages[index] : Object::newNull());
    return destination;
  }

  Transfer& transfer_;
  DestinationTree& tree_;
  std::unordered_map<std::string, std::string> keys_;  // From the source's to the target's.
};

}  // namespace

void BringDestinations(Transfer& transfer) {
  DestinationMover mover(transfer);
  Destinations copies = mover.CopyNamed();
  for (const Object& dictionary : transfer.dictionaries()) {
    const bool is_go_to = Get(dictionary, "/S").isNameAndEquals("/GoTo");
    mover.Redirect(dictionary, is_go_to ? "/D" : "/Dest");
  }
  transfer.OnCommit([&transfer, copies = std::move(copies)]() mutable {
    transfer.target().Part<DestinationTree>().Add(copies);
  });
}

}  // namespace ravelo::pdfhost
