#include "host/pdf/content/page_additions.h"

#include "host/pdf/content/resources.h"
#include "host/pdf/content/used_resources.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

// Up to here, a category of resources costs little when each page repeats it.
constexpr size_t kMostEntriesToRepeat = 12;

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
  const Look written = has_additions ? WithAdditions(original, content) : original;
  page.replaceKey("/Contents", written.contents);
  page.replaceKey("/Resources", written.resources);
  records_.insert_or_assign(page.getObjGen(),
                            Record{original, written, content.before(), content.after()});
}

PageAdditions::Look PageAdditions::WithAdditions(const Look& original, const Content& content) {
  ContentWriter writer(document_, OwnResources(original));
  std::string before = Write(content.before(), writer);
  std::string after = Write(content.after(), writer);
  Objects streams = StreamsOf(original.contents);
  if (!after.empty() && !streams.empty()) {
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
// to, and whole copies would make the file grow with the square of its pages.
Object PageAdditions::OwnResources(const Look& original) {
  Object shared = original.resources;
  if (!shared.isDictionary()) return Object::newDictionary();
  Object own = shared.unsafeShallowCopy();
  for (const auto& [key, category] : shared.getDictAsMap()) {
    if (!IsLarge(category) || (key != "/XObject" && key != "/ExtGState")) continue;
    const std::optional<NameSet>& names = Enclose(original.contents).names;
    if (!names) continue;
    own.replaceKey(key, Get(document_.Part<UsedResources>().Select(shared, *names), key));
  }
  return own;
}

// A large category is made indirect, so that copies refer to it.
bool PageAdditions::IsLarge(Object category) {
  if (large_categories_.contains(category.getObjGen())) return true;
  if (!category.isDictionary() || category.getKeys().size() <= kMostEntriesToRepeat) return false;
  if (!category.isIndirect()) category = document_.pdf().makeIndirectObject(category);
  large_categories_.insert(category.getObjGen());
  return true;
}

const PageAdditions::Enclosure& PageAdditions::Enclose(Object contents) {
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
  // Larger than any page, so that the form cuts nothing off.
  constexpr double kReach = 1 << 20;
  Object form = NewCompactStream(document_, drawing);
  Object entries = form.getDict();
  entries.replaceKey("/Type", Object::newName("/XObject"));
  entries.replaceKey("/Subtype", Object::newName("/Form"));
  entries.replaceKey("/BBox", Object::newFromRectangle({-kReach, -kReach, kReach, kReach}));
  entries.replaceKey("/Resources", resources.isDictionary() ? resources : Object::newDictionary());
  return form;
}

Object PageAdditions::SharedStream(const std::string& operations) {
  Object& stream = shared_streams_[operations];
  if (!stream.isInitialized()) stream = NewCompactStream(document_, operations);
  return stream;
}

}  // namespace ravelo::pdfhost
