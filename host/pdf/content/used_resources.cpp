#include "host/pdf/content/used_resources.h"

#include <algorithm>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/resources.h"

namespace ravelo::pdfhost {
namespace {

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
