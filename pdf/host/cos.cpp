#include "pdf/host/cos.h"

#include <algorithm>

namespace ravelo {
namespace {

using RawEntries = std::vector<std::pair<CosObj, CosObj>>;

ASBool IsIndirect(Storage storage) { return storage == Storage::kIndirect; }

ASBool CollectDictEntry(CosObj key, CosObj value, void* entries) {
  static_cast<RawEntries*>(entries)->emplace_back(key, value);
  return true;
}

}  // namespace

std::string CosObject::NameValue() const {
  return host::ASAtomGetString(host::CosNameValue(handle_));
}

std::string CosObject::StringValue() const {
  size_t size = 0;
  const char* bytes = host::CosStringValue(handle_, &size);
  return {bytes, size};
}

std::string CosObject::StreamBytes(CosStreamMode mode, size_t most) const {
  const HostStream stream(host::CosStreamOpenStm(handle_, mode));
  std::string bytes;
  char piece[64 << 10];
  while (const size_t size =
             host::ASStmRead(piece, std::min(sizeof piece, most - bytes.size()), stream.get())) {
    bytes.append(piece, size);
  }
  return bytes;
}

CosObject CosObject::Get(const char* key) const {
  if (const CosType own = type(); own != CosDict && own != CosStream) return {};
  return host::CosDictGet(handle_, host::ASAtomFromString(key));
}

void CosObject::Put(const char* key, CosObject value) const {
  host::CosDictPut(handle_, host::ASAtomFromString(key), value);
}

void CosObject::Remove(const char* key) const {
  host::CosDictRemove(handle_, host::ASAtomFromString(key));
}

std::vector<CosObject::Entry> CosObject::Entries() const {
  RawEntries raw;
  host::CosObjEnum(handle_, CollectDictEntry, &raw);
  std::vector<Entry> entries;
  entries.reserve(raw.size());
  for (const auto& [key, value] : raw) entries.emplace_back(CosObject(key).NameValue(), value);
  return entries;
}

int CosObject::Length() const { return IsArray() ? host::CosArrayLength(handle_) : 0; }

std::vector<CosObject> CosObject::Items() const {
  std::vector<CosObject> items(Length());
  for (int i = 0; i < std::ssize(items); ++i) items[i] = At(i);
  return items;
}

CosObject CosDocument::NewInteger(int64_t value) const {
  return host::CosNewInteger(handle_, false, value);
}

CosObject CosDocument::NewFixed(ASFixed value) const {
  return host::CosNewFixed(handle_, false, value);
}

CosObject CosDocument::NewBoolean(bool value) const {
  return host::CosNewBoolean(handle_, false, value);
}

CosObject CosDocument::NewName(const char* name, Storage storage) const {
  return host::CosNewName(handle_, IsIndirect(storage), host::ASAtomFromString(name));
}

CosObject CosDocument::NewString(std::string_view bytes, Storage storage) const {
  return host::CosNewString(handle_, IsIndirect(storage), bytes.data(), bytes.size());
}

CosObject CosDocument::NewDict(Entries entries, Storage storage) const {
  const CosObject dict = host::CosNewDict(handle_, IsIndirect(storage));
  for (const auto& [key, value] : entries) dict.Put(key, value);
  return dict;
}

CosObject CosDocument::NewArray(std::initializer_list<CosObject> items, Storage storage) const {
  const CosObject array = host::CosNewArray(handle_, IsIndirect(storage));
  for (const CosObject item : items) array.Append(item);
  return array;
}

CosObject CosDocument::NewStream(std::string_view bytes, CosObject attributes) const {
  const HostStream data(host::ASMemStmRdOpen(bytes.data(), bytes.size()));
  return host::CosNewStream(handle_, data.get(), false, attributes);
}

CosObject CosDocument::NewFlateStream(std::string_view bytes, CosObject attributes) const {
  if (attributes.IsNull()) attributes = NewDict();
  attributes.Put("Filter", NewName("FlateDecode"));
  const HostStream data(host::ASMemStmRdOpen(bytes.data(), bytes.size()));
  return host::CosNewStream(handle_, data.get(), true, attributes);
}

}  // namespace ravelo
