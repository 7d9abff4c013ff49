#include "host/pdf/content/used_resources.h"

#include <algorithm>
#include <set>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

// Past this, a page's form keeps all of its resources, which is what a viewer would have at hand.
constexpr size_t kMostNamesToSelect = 512;
// A selection that is written longer is not compared with others.
constexpr size_t kLongestSpellingToShare = 1024;
// Past these, what an inner content borrows counts as anything: the names of one, and those that
// the document keeps for all.
constexpr size_t kMostNamesBorrowed = kMostNamesToSelect;
constexpr size_t kMostBorrowedNamesKept = size_t{1} << 18;

// Whether writing out a selection costs little: its entries are indirect, or direct and small.
bool IsQuickToSpell(Object used) {
  for (const auto& [category, entries] : used.getDictAsMap()) {
    for (const auto& [name, entry] : Object(entries).getDictAsMap()) {
      if (!entry.isIndirect() && IsHeavy(entry)) return false;
    }
  }
  return true;
}

bool Defines(const Object& resources, const std::string& name) {
  return std::ranges::any_of(kNamedCategories, [&](const char* category) {
    return !Resource(resources, category, name).isNull();
  });
}

using Inner = UsedResources::Inner;

void AddGlyphs(const Object& font, std::vector<Inner>& inners) {
  for (const auto& [glyph_name, glyph] : Get(font, "/CharProcs").getDictAsMap()) {
    inners.push_back({glyph, Get(font, "/Resources")});
  }
}

void AddInnersNamed(const std::string& name, const Object& resources, std::vector<Inner>& inners) {
  const Object mask = Get(Get(Resource(resources, "/ExtGState", name), "/SMask"), "/G");
  for (const Object& stream :
       {Resource(resources, "/XObject", name), Resource(resources, "/Pattern", name), mask}) {
    if (IsForm(stream) || Get(stream, "/PaintType").isInteger()) {
      inners.push_back({stream, Get(stream, "/Resources")});
    }
  }
  const Object font = Resource(resources, "/Font", name);
  if (!Get(font, "/CharProcs").isDictionary()) return;
  // One that is written out in place cannot be told again.
  if (font.isIndirect()) {
    inners.push_back({font, Get(font, "/Resources"), true});
  } else {
    AddGlyphs(font, inners);
  }
}

// Every name that the resources define, for a content that may use any of them.
NameSet WithAllOf(const Object& resources, NameSet names) {
  Objects scopes = Items(resources);
  scopes.push_back(resources);
  for (const Object& scope : scopes) {
    for (const char* category : kNamedCategories) {
      if (Object entries = Get(scope, category); entries.isDictionary()) {
        for (const std::string& name : entries.getKeys()) names.insert(name);
      }
    }
  }
  return names;
}

UsedResources::Key KeyOf(const Inner& inner) {
  return {inner.drawing.getObjGen(), Object(inner.resources).getObjGen()};
}

}  // namespace

const NameSet& UsedResources::NamesIn(const Object& stream) {
  auto known = names_.find(stream.getObjGen());
  if (known == names_.end()) {
    known = names_.emplace(stream.getObjGen(), Survey(Decode(stream).bytes).names).first;
  }
  return known->second;
}

const std::optional<NameSet>& UsedResources::NamesInContent(const Object& stream) {
  auto known = content_names_.find(stream.getObjGen());
  if (known == content_names_.end()) {
    std::optional<NameSet> names;
    try {
      DecodedContent content = Decode(stream);
      if (content.whole) names = Survey(content.bytes).names;
    } catch (const Failure&) {
      // Too complex to select from: it keeps all.
    }
    known = content_names_.emplace(stream.getObjGen(), std::move(names)).first;
  }
  return known->second;
}

std::optional<NameSet> UsedResources::NamesOfPage(const Object& contents) {
  NameSet names;
  Visits visits;
  for (const Object& stream : StreamsOf(contents)) {
    if (!visits.IsFirst(stream)) continue;
    const std::optional<NameSet>& more = NamesInContent(stream);
    if (!more) return std::nullopt;
    names.insert(more->begin(), more->end());
    if (names.size() > kMostNamesToSelect) return std::nullopt;
  }
  return names;
}

Object UsedResources::UsedByPage(const Object& page) {
  Object contents = Get(page, "/Contents");
  Object resources = ResourcesOfPage(page);
  if (!resources.isDictionary()) return Object::newNull();
  const bool shared = contents.isIndirect() && resources.isIndirect();
  const std::pair key(contents.getObjGen(), resources.getObjGen());
  if (const auto known = by_page_.find(key); shared && known != by_page_.end()) {
    return known->second;
  }
  const std::optional<NameSet> names = NamesOfPage(contents);
  const Object used = names ? Shared(Select(resources, *names)) : Object::newNull();
  if (shared) by_page_.emplace(key, used);
  return used;
}

Object UsedResources::Shared(Object used) {
  const std::string spelling = IsQuickToSpell(used) ? used.unparse() : std::string();
  if (spelling.empty() || spelling.size() > kLongestSpellingToShare) {
    return document_.pdf().makeIndirectObject(used);
  }
  auto known = by_spelling_.find(spelling);
  if (known == by_spelling_.end()) {
    known = by_spelling_.emplace(spelling, document_.pdf().makeIndirectObject(used)).first;
  }
  return known->second;
}

struct UsedResources::Member {
  size_t index = 0;
  // The first of the contents on the stack that it leads to.
  size_t low = 0;
  NameSet own;  // Of the names that it uses itself, those that it borrows.
  std::vector<Key> drawn;
};

UsedResources::Member UsedResources::Surveyed(const Inner& inner, size_t index,
                                              std::vector<Inner>& drawn) {
  Member member{.index = index, .low = index};
  if (inner.is_font) {
    AddGlyphs(inner.drawing, drawn);
  } else {
    for (const std::string& name : NamesIn(inner.drawing)) {
      if (Defines(inner.resources, name)) {
        AddInnersNamed(name, inner.resources, drawn);
      } else {
        member.own.insert(name);
      }
    }
  }
  std::erase_if(drawn, [](const Inner& other) { return !other.drawing.isIndirect(); });
  return member;
}

UsedResources::Borrowing UsedResources::Joined(const std::vector<Member*>& component) {
  static const Borrowing kNothing = std::make_shared<const NameSet>();
  // Most contents borrow what one of those that they draw borrows, or nothing, and share its set.
  Borrowing widest = kNothing;
  std::set<const NameSet*> others;
  for (const Member* member : component) {
    for (const Key& key : member->drawn) {
      const auto known = borrowed_.find(key);
      if (known == borrowed_.end()) continue;  // One of the component.
      if (!known->second) return nullptr;
      others.insert(known->second.get());
      if (known->second->size() > widest->size()) widest = known->second;
    }
  }
  others.erase(widest.get());
  std::shared_ptr<NameSet> grown;
  const auto add = [&](const NameSet& names) {
    for (const std::string& name : names) {
      if (grown) {
        grown->insert(name);
      } else if (!widest->contains(name)) {
        grown = std::make_shared<NameSet>(*widest);
        grown->insert(name);
      }
      if (grown && grown->size() > kMostNamesBorrowed) return false;
    }
    return true;
  };
  for (const NameSet* names : others) {
    if (!add(*names)) return nullptr;
  }
  for (const Member* member : component) {
    if (!add(member->own)) return nullptr;
  }
  if (!grown) return widest;
  borrowed_names_ += grown->size();
  if (borrowed_names_ > kMostBorrowedNamesKept) return nullptr;
  return grown;
}

// The contents that draw each other borrow the same, so they are taken together, as the strongly
// connected components of Tarjan's search; by a loop, since a chain of forms may be long.
const UsedResources::Borrowing& UsedResources::BorrowedBy(const Inner& first) {
  if (const auto known = borrowed_.find(KeyOf(first)); known != borrowed_.end()) {
    return known->second;
  }
  struct Step {
    Key key;
    std::vector<Inner> drawn;
    size_t next = 0;
  };
  std::map<Key, Member> members;
  std::vector<Key> stack;
  std::vector<Step> path;
  const auto enter = [&](const Inner& inner) {
    Step step{KeyOf(inner)};
    members.emplace(step.key, Surveyed(inner, members.size(), step.drawn));
    stack.push_back(step.key);
    path.push_back(std::move(step));
  };
  enter(first);
  while (!path.empty()) {
    Step& step = path.back();
    Member& member = members.at(step.key);
    if (step.next < step.drawn.size()) {
      const Inner inner = step.drawn[step.next++];
      const Key key = KeyOf(inner);
      member.drawn.push_back(key);
      if (borrowed_.contains(key)) continue;
      // Met before, and not yet done: on the stack.
      if (const auto met = members.find(key); met != members.end()) {
        member.low = std::min(member.low, met->second.index);
        continue;
      }
      enter(inner);
      continue;
    }
    const Key key = step.key;
    path.pop_back();
    if (!path.empty()) {
      Member& outer = members.at(path.back().key);
      outer.low = std::min(outer.low, member.low);
    }
    if (member.low != member.index) continue;
    std::vector<Member*> component;
    std::vector<Key> keys;
    do {
      keys.push_back(stack.back());
      stack.pop_back();
      component.push_back(&members.at(keys.back()));
    } while (keys.back() != key);
    const Borrowing borrowed = Joined(component);
    for (const Key& each : keys) borrowed_.emplace(each, borrowed);
  }
  return borrowed_.at(KeyOf(first));
}

NameSet UsedResources::WithBorrowed(const Object& resources, NameSet names) {
  Visits visits;
  std::vector<Inner> waiting;
  for (const std::string& name : names) AddInnersNamed(name, resources, waiting);
  while (!waiting.empty()) {
    const Inner inner = waiting.back();
    waiting.pop_back();
    if (!inner.drawing.isIndirect() || !visits.IsFirst(inner.drawing)) continue;
    const Borrowing& borrowed = BorrowedBy(inner);
    if (!borrowed) return WithAllOf(resources, std::move(names));
    for (const std::string& name : *borrowed) {
      if (names.insert(name).second) AddInnersNamed(name, resources, waiting);
    }
  }
  return names;
}

Object UsedResources::Select(const Object& resources, const NameSet& names) {
  NameSet needed = WithBorrowed(resources, names);
  // These colour spaces work without being named.
  needed.insert({"/DefaultGray", "/DefaultRGB", "/DefaultCMYK"});
  Object used = Object::newDictionary();
  for (const char* category : kNamedCategories) {
    for (const std::string& name : needed) {
      if (Object entry = Resource(resources, category, name); !entry.isNull()) {
        Subdictionary(used, category).replaceKey(name, entry);
      }
    }
  }
  return used;
}

}  // namespace ravelo::pdfhost
