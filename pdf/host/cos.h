// Thin values over the host's Cos routines. Every call may throw a HostError.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/host/handles.h"

namespace ravelo {

// Refers to an object of a document, as a pointer would; the default is the null object. It goes
// into and comes out of the host's routines as a CosObj.
class CosObject {
 public:
  using Entry = std::pair<std::string, CosObject>;

  CosObject() = default;
  CosObject(CosObj handle) : handle_(handle) {}  // NOLINT(google-explicit-constructor)
  operator CosObj() const { return handle_; }    // NOLINT(google-explicit-constructor)

  CosType type() const { return host::CosObjGetType(handle_); }
  bool IsNull() const { return type() == CosNull; }
  bool IsName() const { return type() == CosName; }
  bool IsString() const { return type() == CosString; }
  bool IsInteger() const { return type() == CosInteger; }
  bool IsDict() const { return type() == CosDict; }
  bool IsArray() const { return type() == CosArray; }
  bool IsStream() const { return type() == CosStream; }

  int64_t IntegerValue() const { return host::CosIntegerValue(handle_); }
  std::string NameValue() const;
  std::string StringValue() const;
  // At most `most` bytes, and the host decodes little more than those.
  std::string StreamBytes(CosStreamMode mode, size_t most = SIZE_MAX) const;

  // A dictionary, or the dictionary of a stream. Get gives the null object for anything else, so
  // that lookups can be chained.
  CosObject Get(const char* key) const;
  void Put(const char* key, CosObject value) const;
  void Remove(const char* key) const;
  std::vector<Entry> Entries() const;

  // An array. Length is 0 for anything else.
  int Length() const;
  CosObject At(int index) const { return host::CosArrayGet(handle_, index); }
  std::vector<CosObject> Items() const;
  void Append(CosObject value) const { host::CosArrayInsert(handle_, INT32_MAX, value); }

 private:
  CosObj handle_{};
};

enum class Storage { kDirect, kIndirect };

// Makes objects for one document.
class CosDocument {
 public:
  using Entries = std::initializer_list<std::pair<const char*, CosObject>>;

  explicit CosDocument(CosDoc handle) : handle_(handle) {}
  explicit CosDocument(PDDoc document) : handle_(host::PDDocGetCosDoc(document)) {}

  CosDoc handle() const { return handle_; }
  CosObject Root() const { return host::CosDocGetRoot(handle_); }
  CosObject Info() const { return host::CosDocGetInfoDict(handle_); }

  CosObject NewInteger(int64_t value) const;
  CosObject NewFixed(ASFixed value) const;
  CosObject NewBoolean(bool value) const;
  CosObject NewName(const char* name, Storage storage = Storage::kDirect) const;
  CosObject NewString(std::string_view bytes, Storage storage = Storage::kDirect) const;
  CosObject NewDict(Entries entries = {}, Storage storage = Storage::kDirect) const;
  CosObject NewArray(std::initializer_list<CosObject> items = {},
                     Storage storage = Storage::kDirect) const;

  // A stream of bytes that are already encoded as the attributes say.
  CosObject NewStream(std::string_view bytes, CosObject attributes = {}) const;
  // A stream that the host compresses; the attributes get their /Filter here.
  CosObject NewFlateStream(std::string_view bytes, CosObject attributes = {}) const;

  // A copy, in this document, of another document's object.
  CosObject Import(CosObject object) const { return host::CosObjCopy(object, handle_); }

 private:
  CosDoc handle_;
};

}  // namespace ravelo
