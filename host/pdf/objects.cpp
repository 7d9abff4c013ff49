/*
 * Reads and extends PDF structures without trusting their types. The readers answer a wrong type
 * with null, a fallback or an empty list, while the writers put a fresh container in place of a
 * missing or mistyped one. Walks keep a list of what lies ahead, so deep nesting does not use up
 * the call stack.
 */
#include "host/pdf/objects.h"

#include <mutex>
#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

namespace ravelo::pdfhost {

Object Get(Object dictionary, const std::string& key) {
  if (dictionary.isStream()) dictionary = dictionary.getDict();
  return dictionary.isDictionary() && dictionary.hasKey(key) ? dictionary.getKey(key)
                                                             : Object::newNull();
}

double NumberOr(Object number, double otherwise) {
  return number.isNumber() ? number.getNumericValue() : otherwise;
}

Objects Items(Object array) { return array.isArray() ? array.getArrayAsVector() : Objects(); }

std::vector<std::pair<Object, Object>> TreeEntries(const Object& root, const std::string& key) {
  std::vector<std::pair<Object, Object>> entries;
  Visits visits;
  for (Objects ahead = {root}; !ahead.empty();) {
    const Object node = ahead.back();
    ahead.pop_back();
    if (!visits.IsFirst(node)) continue;
    const Objects items = Items(Get(node, key));
    // A last key without a value is ignored: five items give two pairs.
    for (size_t i = 1; i < items.size(); i += 2) entries.emplace_back(items[i - 1], items[i]);
    if (const Object kids = Get(node, "/Kids"); visits.IsFirst(kids)) {
      const Objects children = Items(kids);
      // The list is taken from its end, so kids go in backwards for the first to come out next,
      // with its whole subtree before its siblings.
      ahead.insert(ahead.end(), children.rbegin(), children.rend());
    }
  }
  return entries;
}

Object Subdictionary(Object dictionary, const std::string& key) {
  // A dictionary that is there is returned itself, not a copy, so changes show wherever it is
  // shared.
  if (!Get(dictionary, key).isDictionary()) dictionary.replaceKey(key, Object::newDictionary());
  return dictionary.getKey(key);
}

Object OwnDictionary(Object holder, const std::string& key, Object shared) {
  // The copy is shallow: its values are still shared, so a caller that changes a nested dictionary
  // must first do the same for that one.
  return holder.replaceKeyAndGetNew(
      key, shared.isDictionary() ? shared.unsafeShallowCopy() : Object::newDictionary());
}

// Up to here, a value costs little when each copy of its dictionary repeats it.
constexpr size_t kMostItemsToRepeat = 12;

bool IsHeavy(const Object& value) {
  size_t items = 0;
  for (Objects waiting = {value}; !waiting.empty();) {
    Object next = waiting.back();
    waiting.pop_back();
    Objects inside = Items(next);
    if (next.isDictionary()) {
      for (const auto& [key, item] : next.getDictAsMap()) inside.push_back(item);
    }
    for (Object& item : inside) {
      // Items of all direct levels count together: four arrays of two items make 4 + 8 = 12, which
      // is still light. An indirect item counts as one and is not entered.
      if (++items > kMostItemsToRepeat) return true;
      if (!item.isIndirect()) waiting.push_back(item);
    }
  }
  return false;
}

void ShareHeavyValues(QPDF& pdf, Object dictionary) {
  if (!dictionary.isDictionary()) return;
  // The map is a copy, so entries can be replaced during the loop.
  for (auto& [key, value] : dictionary.getDictAsMap()) {
    if (value.isIndirect() || !(value.isDictionary() || value.isArray())) continue;
    if (IsHeavy(value)) dictionary.replaceKey(key, pdf.makeIndirectObject(value));
  }
}

void Append(Object dictionary, const std::string& key, const Objects& items) {
  if (items.empty()) return;
  if (!Get(dictionary, key).isArray()) dictionary.replaceKey(key, Object::newArray());
  Object array = dictionary.getKey(key);
  for (const Object& item : items) array.appendItem(item);
}

Object NewDate() {
  // qpdf sets the process's time zone anew each time, and then reads it from globals.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  return Object::newString(QUtil::qpdf_time_to_pdf_time(QUtil::get_current_qpdf_time()));
}

}  // namespace ravelo::pdfhost
