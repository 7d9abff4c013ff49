#include "host/pdf/linearizing_cost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ravelo::pdfhost {
namespace {

using Object = QPDFObjectHandle;

// In steps of the walk, which take some 65 nanoseconds each.
constexpr uint64_t kStepsOfANote = 150;
// Each entry of a dictionary costs more than an item of an array: its key is copied and looked up.
constexpr uint64_t kStepsOfAKey = 5;
// About 20 seconds, or two million notes (300 MB), for any document.
constexpr uint64_t kAlwaysModest = 300'000'000;
// About 3 milliseconds, or 330 notes (50 KB), for each page: far more than a real page reaches.
constexpr uint64_t kModestForEachPage = 50'000;

struct Hash {
  size_t operator()(const QPDFObjGen& id) const {
    return std::hash<uint64_t>()(uint64_t(id.getObj()) << 16 ^ uint64_t(id.getGen()));
  }
};

// Counts the cost page by page, the way the linearizer walks; each object is looked into once.
class Walk {
 public:
  Walk(QPDF& pdf, uint64_t bound) : pdf_(pdf), bound_(bound) {}

  // False once the cost has passed the bound.
  bool AddPage(Object page) {
    noted_.clear();
    pending_.clear();
    noted_.insert(page.getObjGen());
    std::vector<QPDFObjGen>& pending = pending_;
    const auto reach = [&](const Piece& piece) {
      cost_ += piece.steps;
      pending.insert(pending.end(), piece.references.begin(), piece.references.end());
    };
    reach(Inside(page, true));
    // The linearizer first hands down to each page what it inherits; of that, only resources can
    // reach far.
    if (!page.hasKey("/Resources")) {
      const Object resources = Inherited(page, "/Resources");
      if (resources.isIndirect()) {
        pending.push_back(resources.getObjGen());
      } else {
        reach(Inside(resources, false));
      }
    }
    while (!pending.empty() && cost_ <= bound_) {
      const QPDFObjGen next = pending.back();
      pending.pop_back();
      if (!noted_.insert(next).second) continue;
      const Piece& piece = PieceOf(next);
      // The walk stays within its page.
      if (piece.page) continue;
      cost_ += kStepsOfANote;
      reach(piece);
    }
    return cost_ <= bound_;
  }

 private:
  // What an object holds, up to the indirect objects that it refers to.
  struct Piece {
    bool page = false;
    uint64_t steps = 0;
    std::vector<QPDFObjGen> references;
  };

  const Piece& PieceOf(QPDFObjGen indirect) {
    auto [known, added] = pieces_.try_emplace(indirect);
    if (added) {
      Object object = pdf_.getObject(indirect);
      known->second =
          object.isDictionaryOfType("/Page") ? Piece{.page = true} : Inside(object, false);
    }
    return known->second;
  }

  // A page's own /Parent leads up the tree, not into the page.
  static Piece Inside(Object object, bool page) {
    Piece piece;
    std::vector<Object> pending = {object};
    for (bool top = true; !pending.empty(); top = false) {
      Object next = pending.back();
      pending.pop_back();
      ++piece.steps;
      if (next.isIndirect() && !top) {
        piece.references.push_back(next.getObjGen());
        continue;
      }
      if (next.isStream()) next = next.getDict();
      // qpdf's iterators copy all keys for every step; these copy once.
      if (next.isArray()) {
        const std::vector<Object> items = next.getArrayAsVector();
        pending.insert(pending.end(), items.begin(), items.end());
      } else if (next.isDictionary()) {
        std::map<std::string, Object> entries = next.getDictAsMap();
        piece.steps += kStepsOfAKey * entries.size();
        for (auto& [key, value] : entries) {
          if (!(page && top && key == "/Parent")) pending.push_back(std::move(value));
        }
      }
    }
    return piece;
  }

  // Up the page tree, as far as it goes without a loop.
  static Object Inherited(Object page, const char* key) {
    std::set<QPDFObjGen> met;
    for (Object node = page.getKey("/Parent"); node.isDictionary(); node = node.getKey("/Parent")) {
      if (node.isIndirect() && !met.insert(node.getObjGen()).second) break;
      if (node.hasKey(key)) return node.getKey(key);
    }
    return Object::newNull();
  }

  QPDF& pdf_;
  const uint64_t bound_;
  uint64_t cost_ = 0;
  std::unordered_map<QPDFObjGen, Piece, Hash> pieces_;
  // For the page at hand.
  std::unordered_set<QPDFObjGen, Hash> noted_;
  std::vector<QPDFObjGen> pending_;
};

}  // namespace

bool IsModestToLinearize(QPDF& pdf) {
  const std::vector<Object>& pages = pdf.getAllPages();
  Walk walk(pdf, kAlwaysModest + kModestForEachPage * pages.size());
  for (const Object& page : pages) {
    if (!walk.AddPage(page)) return false;
  }
  return true;
}

}  // namespace ravelo::pdfhost
