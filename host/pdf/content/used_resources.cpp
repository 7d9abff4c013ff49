#include "host/pdf/content/used_resources.h"

#include <algorithm>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

// Past this, a page's form keeps all of its resources, which is what a viewer would have at hand.
constexpr size_t kMostNamesToSelect = 512;
// A selection that is written longer is not compared with others.
constexpr size_t kLongestSpellingToShare = 1024;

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

// A content stream that is drawn by another.
struct Inner {
  Object stream;
  Object resources;
};

void AddInnersNamed(const std::string& name, const Object& resources, Visits& fonts,
                    std::vector<Inner>& inners) {
  const Object mask = Get(Get(Resource(resources, "/ExtGState", name), "/SMask"), "/G");
  for (const Object& stream :
       {Resource(resources, "/XObject", name), Resource(resources, "/Pattern", name), mask}) {
    if (IsForm(stream) || Get(stream, "/PaintType").isInteger()) {
      inners.push_back({stream, Get(stream, "/Resources")});
    }
  }
  const Object font = Resource(resources, "/Font", name);
  if (Object glyphs = Get(font, "/CharProcs"); glyphs.isDictionary() && fonts.IsFirst(font)) {
    for (const auto& [glyph_name, glyph] : glyphs.getDictAsMap()) {
      inners.push_back({glyph, Get(font, "/Resources")});
    }
  }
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

NameSet UsedResources::WithBorrowed(const Object& resources, NameSet names) {
  Visits visits;
  std::vector<Inner> waiting;
  for (const std::string& name : names) AddInnersNamed(name, resources, visits, waiting);
  while (!waiting.empty()) {
    const Inner inner = waiting.back();
    waiting.pop_back();
    if (!inner.stream.isIndirect() || !visits.IsFirst(inner.stream)) continue;
    for (const std::string& name : NamesIn(inner.stream)) {
      if (Defines(inner.resources, name)) {
        AddInnersNamed(name, inner.resources, visits, waiting);
      } else if (names.insert(name).second) {
        AddInnersNamed(name, resources, visits, waiting);
      }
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
