#include "host/pdf/content/page_additions.h"

#include <algorithm>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/content/used_resources.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

// Up to here, a category of resources costs little when each page repeats it.
constexpr size_t kMostEntriesToRepeat = 12;
// Up to here, a page's own copy of what it uses of large categories costs little. A page that uses
// more has its content drawn as a form with the shared resources, so that it holds only additions.
constexpr size_t kMostEntriesToCopy = 64;
// The categories that additions go into.
constexpr const char* kAddedTo[] = {"/XObject", "/ExtGState"};

}  // namespace

PDEContent PageAdditions::Acquire(const Object& page) {
  Record record = {.original = {Get(page, "/Contents"), ResourcesOfPage(page)}};
  // Once the page has been changed in another way, the additions are content like any other.
  if (const auto known = records_.find(page.getObjGen());
      known != records_.end() &&
      known->second.written.contents.isSameObjectAs(record.original.contents) &&
      known->second.written.resources.isSameObjectAs(record.original.resources)) {
    record = known->second;
  }
  return NewForCaller<Content>(
      std::make_shared<StoredContent>(document_, page, record.original.contents,
                                      record.original.resources),
      record.before, record.after);
}

void PageAdditions::Set(Object page, const Content& content) {
  StoredContent* stored = content.stored();
  Require(stored && &stored->document() == &document_, "not the content of this page");
  Look original = {stored->contents(), stored->resources()};
  if (stored->IsEdited()) {
    const StoredContent::Drawing drawing = stored->Export(document_);
    original = {NewCompactStream(document_, drawing.operations), drawing.resources};
  }
  const bool has_additions = !content.before().empty() || !content.after().empty();
  const Look written = has_additions
                           ? WithAdditions({Joined(original.contents), original.resources}, content)
                           : original;
  page.replaceKey("/Contents", written.contents);
  page.replaceKey("/Resources", written.resources);
  records_.insert_or_assign(page.getObjGen(),
                            Record{original, written, content.before(), content.after()});
}

PageAdditions::Look PageAdditions::WithAdditions(const Look& original, const Content& content) {
  const std::optional<Object> own = OwnResources(original);
  ContentWriter writer(document_, own ? *own : WithoutLargeCategories(original.resources));
  std::string before = Write(content.before(), writer);
  std::string after = Write(content.after(), writer);
  Objects streams = StreamsOf(original.contents);
  if (!own) {
    // Pages that draw the same content with the same resources share the form.
    streams = {SharedStream(writer.NameOf("/XObject", CrowdedForm(original)) + " Do\n")};
    before += "q\n";
    after = "Q\n" + after;
  } else if (!after.empty() && !streams.empty()) {
    const Enclosure& enclosure = Enclose(original.contents);
    before += "q\n";
    if (enclosure.drawing) {
      // A form is drawn apart, so where poppler stops drawing the page's content, it stops alone.
      const Object form = FormOf(*enclosure.drawing, original.resources);
      streams = {SharedStream(writer.NameOf("/XObject", form) + " Do\n")};
      after = "Q\n" + after;
    } else {
      streams = enclosure.streams;
      after = enclosure.closers + "Q\n" + after;
    }
  }
  if (!before.empty()) streams.insert(streams.begin(), SharedStream(before));
  if (!after.empty()) streams.push_back(SharedStream(after));
  return {Object::newArray(streams), writer.resources()};
}

// Many files have one dictionary with the resources of all pages. Each page must get a copy to add
// to, and whole copies would make the file grow with the square of its pages. So a page's copy
// holds only what its content uses of the large categories that additions go into, and where that
// is much, or not known, the page gets none: its content is drawn as a form with the shared
// resources.
std::optional<Object> PageAdditions::OwnResources(const Look& original) {
  Object shared = original.resources;
  if (!shared.isDictionary()) return Object::newDictionary();
  if (!Examine(shared).holds_much_besides &&
      std::ranges::none_of(kAddedTo, [&](const char* key) { return IsLarge(Get(shared, key)); })) {
    return shared.unsafeShallowCopy();
  }
  Enclosure& enclosure = Enclose(original.contents);
  if (!enclosure.kept_for.isInitialized() || !enclosure.kept_for.isSameObjectAs(shared)) {
    enclosure.kept_for = shared;
    enclosure.kept = Kept(original, enclosure);
    enclosure.crowded_form = Object();
  }
  if (!enclosure.kept) return std::nullopt;
  return Object(*enclosure.kept).unsafeShallowCopy();
}

std::optional<Object> PageAdditions::Kept(Look original, const Enclosure& enclosure) {
  Object shared = original.resources;
  Object own = CopyToAddTo(shared);
  // A content that is not read whole may use anything; as one stream, it can still be a form.
  if (!enclosure.names) {
    if (StreamsOf(original.contents).size() == 1) return std::nullopt;
    return own;
  }
  // The form keeps all that the dictionary holds.
  if (Examine(shared).holds_much_besides) return std::nullopt;
  const NameSet& names = *enclosure.names;
  // Counted before anything is selected, so that a crowded page costs no selection.
  size_t named = 0;
  for (const char* key : kAddedTo) {
    Object category = Get(shared, key);
    if (!IsLarge(category)) continue;
    named += std::ranges::count_if(names,
                                   [&](const std::string& name) { return category.hasKey(name); });
  }
  if (named > kMostEntriesToCopy) return std::nullopt;
  Object used = document_.Part<UsedResources>().Select(shared, names);
  size_t copied = 0;
  for (const char* key : kAddedTo) {
    if (!IsLarge(Get(shared, key))) continue;
    Object selected = Get(used, key);
    if (selected.isDictionary()) copied += selected.getKeys().size();
    own.replaceKey(key, selected);
  }
  if (copied > kMostEntriesToCopy) return std::nullopt;
  return own;
}

// The categories that additions go into, left for them alone.
Object PageAdditions::WithoutLargeCategories(Object resources) {
  if (!resources.isDictionary()) return Object::newDictionary();
  Object own = CopyToAddTo(resources);
  for (const char* key : kAddedTo) {
    if (IsLarge(Get(own, key))) own.removeKey(key);
  }
  return own;
}

Object PageAdditions::CrowdedForm(Look original) {
  Enclosure& enclosure = Enclose(original.contents);
  if (enclosure.crowded_form.isInitialized()) return enclosure.crowded_form;
  const Objects streams = StreamsOf(original.contents);
  // A stream that needs no mending is shared as it stands, undecoded.
  const bool as_it_stands = streams.size() == 1 &&
                            (!enclosure.names || (enclosure.streams.size() == 1 &&
                                                  enclosure.streams[0].isSameObjectAs(streams[0])));
  if (as_it_stands) {
    Object form = Object(streams[0]).copyStream();
    Object entries = form.getDict();
    for (const std::string& key : entries.getKeys()) {
      if (key != "/Filter" && key != "/DecodeParms") entries.removeKey(key);
    }
    enclosure.crowded_form = MadeForm(form, original.resources);
  } else {
    DecodedContent content = Decode(original.contents);
    Survey survey(content.bytes);
    survey.DropSurplusRestores(content.bytes);
    enclosure.crowded_form =
        FormOf(content.bytes + survey.token_closers + survey.closers, original.resources);
  }
  return enclosure.crowded_form;
}

// A large category is made indirect, so that copies refer to it.
bool PageAdditions::IsLarge(Object category) {
  if (large_categories_.contains(category.getObjGen())) return true;
  if (!category.isDictionary() || category.getKeys().size() <= kMostEntriesToRepeat) return false;
  if (!category.isIndirect()) category = document_.pdf().makeIndirectObject(category);
  large_categories_.insert(category.getObjGen());
  // Pages copy what they use of it.
  ShareHeavyValues(document_.pdf(), category);
  return true;
}

// Keys beyond the categories mean nothing to readers, but a dictionary may hold any number of them.
PageAdditions::Examined& PageAdditions::Examine(Object resources) {
  if (resources.isIndirect()) {
    if (const auto known = examined_.find(resources.getObjGen()); known != examined_.end()) {
      return known->second;
    }
  } else if (last_direct_.resources.isInitialized() &&
             last_direct_.resources.isSameObjectAs(resources)) {
    return last_direct_;
  }
  ShareHeavyValues(document_.pdf(), resources);
  Examined examined = {.resources = resources, .to_add_to = resources};
  const std::set<std::string> keys = resources.getKeys();
  const auto besides =
      std::ranges::count_if(keys, [](const std::string& key) { return !IsResourceCategory(key); });
  if (static_cast<size_t>(besides) > kMostEntriesToRepeat) {
    examined.holds_much_besides = true;
    examined.to_add_to = Object::newDictionary();
    for (const std::string& key : keys) {
      if (IsResourceCategory(key)) examined.to_add_to.replaceKey(key, resources.getKey(key));
    }
  }
  if (resources.isIndirect()) return examined_[resources.getObjGen()] = std::move(examined);
  return last_direct_ = std::move(examined);
}

// A copy that a page may add to, with few entries beyond the categories.
Object PageAdditions::CopyToAddTo(Object resources) {
  return Object(Examine(resources).to_add_to).unsafeShallowCopy();
}

PageAdditions::Enclosure& PageAdditions::Enclose(Object contents) {
  const std::string spelling = contents.unparse();
  if (const auto known = enclosures_.find(spelling); known != enclosures_.end()) {
    return known->second;
  }
  DecodedContent content = Decode(contents);
  Survey survey(content.bytes);
  Enclosure enclosure = {StreamsOf(contents), survey.closers};
  if (content.whole) {
    enclosure.names = std::move(survey.names);
    if (!survey.surplus_restores.empty()) {
      survey.DropSurplusRestores(content.bytes);
      enclosure.streams = {NewCompactStream(document_, content.bytes)};
    }
  }
  if (survey.stops_drawing && content.whole) enclosure.drawing = std::move(content.bytes);
  // An inline image that is still open takes data up to the end of the stream it stands in.
  if (!survey.token_closers.empty()) {
    enclosure.streams.push_back(SharedStream(survey.token_closers));
  }
  return enclosures_[spelling] = std::move(enclosure);
}

Object PageAdditions::FormOf(const std::string& drawing, Object resources) {
  return MadeForm(NewCompactStream(document_, drawing), resources);
}

Object PageAdditions::MadeForm(Object form, Object resources) {
  // Larger than any page, so that the form cuts nothing off.
  constexpr double kReach = 1 << 20;
  Object entries = form.getDict();
  entries.replaceKey("/Type", Object::newName("/XObject"));
  entries.replaceKey("/Subtype", Object::newName("/Form"));
  entries.replaceKey("/BBox", Object::newFromRectangle({-kReach, -kReach, kReach, kReach}));
  if (!resources.isDictionary()) {
    entries.replaceKey("/Resources", Object::newDictionary());
    return form;
  }
  Examined& examined = Examine(resources);
  if (!examined.shared.isInitialized()) {
    examined.shared =
        resources.isIndirect() ? resources : document_.pdf().makeIndirectObject(resources);
  }
  entries.replaceKey("/Resources", examined.shared);
  return form;
}

// A list of streams is repeated in each page's new list; where pages share a long one, they share
// one stream of all it draws instead, made once.
Object PageAdditions::Joined(Object contents) {
  if (!contents.isIndirect() || !contents.isArray() ||
      size_t(contents.getArrayNItems()) <= kMostEntriesToCopy) {
    return contents;
  }
  Object& joined = joined_[contents.getObjGen()];
  if (!joined.isInitialized()) {
    const DecodedContent content = Decode(contents);
    // Cut, it would lose what the page draws last.
    RequireUncut(content);
    joined = NewCompactStream(document_, content.bytes);
  }
  return joined;
}

Object PageAdditions::SharedStream(const std::string& operations) {
  Object& stream = shared_streams_[operations];
  if (!stream.isInitialized()) stream = NewCompactStream(document_, operations);
  return stream;
}

}  // namespace ravelo::pdfhost
