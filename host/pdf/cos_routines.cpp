/*
 * Fills the table of Cos routines, which work on PDF objects through handles, with functions over
 * libqpdf. A routine unwraps its handles into qpdf objects, checks their type where it matters,
 * and wraps the result for the document that it belongs to. New objects other than streams go
 * through New, which decides whether they are indirect, shared or neither. The data of a stream is
 * read through DecodingStream.
 */
#include <fmt/core.h>

#include <algorithm>

#include "host/pdf/atoms.h"
#include "host/pdf/document.h"
#include "host/pdf/geometry.h"
#include "host/pdf/streams.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

using Object = QPDFObjectHandle;

// The type must match exactly: an integer does not pass for a real, nor a stream for a dictionary.
Object As(qpdf_object_type_e type, CosObj handle) {
  Object object = Document::Unwrap(handle);
  Require(object.getTypeCode() == type, "the PDF holds an object of an unexpected type");
  return object;
}

// Decodes as the reader goes, so that one who stops early never pays for the rest. One who reads on
// decodes again from the start, each time twice as far: that costs about twice one decoding, and
// keeps at most half of the data.
class DecodingStream : public ASStmRec {
 public:
  DecodingStream(const Object& stream, qpdf_stream_decode_level_e level)
      : stream_(stream), level_(level) {
    // The first part is decoded on opening, so a stream that is damaged there fails before
    // anything is read.
    DecodeNextPart();
  }

  size_t Read(char* buffer, size_t size) override {
    size_t done = 0;
    while (done < size) {
      // A new part is fetched only once rest_ is used up, because decoding overwrites the part_
      // that rest_ looks into.
      if (rest_.empty() && (at_end_ || !DecodeNextPart())) break;
      const size_t copied = rest_.copy(buffer + done, size - done);
      rest_.remove_prefix(copied);
      done += copied;
    }
    return done;
  }

 private:
  static constexpr size_t kFirstPart = 1 << 20;

  // False at the end of the data. A reader that goes on past kLongestDecodedStream fails.
  bool DecodeNextPart() {
    if (decoded_ > kLongestDecodedStream) {
      throw Failure(ErrorCode::kNoMemory,
                    fmt::format("the PDF has a stream that decodes to more than {} MB",
                                kLongestDecodedStream >> 20));
    }
    // The parts are 1 MiB, 1 MiB, 2 MiB, 4 MiB and so on, each as long as all before it. The cap
    // lets one byte past the limit through: a stream of just the allowed length then comes up
    // short and ends normally, while a longer one fails at the next call.
    const size_t most =
        std::min(std::max(kFirstPart, decoded_), kLongestDecodedStream + 1 - decoded_);
    if (!DecodeStreamPart(stream_, level_, decoded_, most, part_)) {
      throw Failure(ErrorCode::kDamaged, "the PDF is damaged (a stream cannot be decoded)");
    }
    decoded_ += part_.size();
    // A part that is filled exactly leaves the end open: for a stream of 1 MiB, the next call
    // finds an empty part and reports the end.
    at_end_ = part_.size() < most;
    rest_ = part_;
    return !part_.empty();
  }

  Object stream_;
  qpdf_stream_decode_level_e level_;
  std::string part_;
  std::string_view rest_;
  size_t decoded_ = 0;
  bool at_end_ = false;
};

Object AsDictionary(CosObj handle) {
  Object object = Document::Unwrap(handle);
  // The dictionary of a stream shares its contents with the stream, so keys that are put or
  // removed through it change the stream itself.
  return object.isStream() ? object.getDict() : As(ot_dictionary, handle);
}

// A direct number, name or string is held once: a document repeats them on every page.
CosObj New(CosDoc doc, ASBool indirect, Object object) {
  Document& document = Document::Of(doc);
  // Each indirect object is made anew, even for a value that the document already holds.
  if (indirect) return document.Wrap(document.pdf().makeIndirectObject(object));
  // Arrays and dictionaries stay separate, since they can be changed in place, and a change
  // through one handle would show up in every other use.
  const bool shared = object.isNumber() || object.isName() || object.isString();
  return document.Wrap(shared ? document.Shared(object) : object);
}

CosObj CosDocGetRoot(CosDoc doc) {
  Document& document = Document::Of(doc);
  return document.Wrap(document.pdf().getRoot());
}

CosObj CosDocGetInfoDict(CosDoc doc) {
  Document& document = Document::Of(doc);
  return document.Wrap(document.pdf().getTrailer().getKey("/Info"));
}

CosType CosObjGetType(CosObj handle) {
  static constexpr std::pair<qpdf_object_type_e, CosType> kTypes[] = {
      {ot_integer, CosInteger}, {ot_real, CosFixed},    {ot_boolean, CosBoolean},
      {ot_name, CosName},       {ot_string, CosString}, {ot_dictionary, CosDict},
      {ot_array, CosArray},     {ot_stream, CosStream},
  };
  const qpdf_object_type_e own = Document::Unwrap(handle).getTypeCode();
  for (const auto& [qpdf_type, type] : kTypes) {
    if (qpdf_type == own) return type;
  }
  // Null ends up here, and so does any qpdf type without an entry in the table.
  return CosNull;
}

CosDoc CosObjGetDoc(CosObj object) { return &Document::Of(object); }

// Zero for a direct object, which has no number of its own.
ASInt32 CosObjGetID(CosObj object) { return Document::Unwrap(object).getObjectID(); }

ASBool CosObjEqual(CosObj a, CosObj b) {
  if (a.first != b.first) return false;
  // Two handles whose first is zero are equal without being unwrapped. Otherwise identity counts,
  // not content: two dictionaries made separately with the same entries differ.
  return a.first == 0 || Document::Unwrap(a).isSameObjectAs(Document::Unwrap(b));
}

void CosObjEnum(CosObj dict, CosObjEnumProc visit, void* client_data) {
  Document& document = Document::Of(dict);
  // The map is a copy, so the visitor may put or remove keys during the walk; keys that it adds
  // are not visited. A null value counts as an absent key, as PDF has it, and the walk stops when
  // the visitor returns zero.
  for (auto [key, value] : AsDictionary(dict).getDictAsMap()) {
    if (value.isNull()) continue;
    if (!visit(document.Wrap(Object::newName(key)), document.Wrap(value), client_data)) return;
  }
}

CosObj CosObjCopy(CosObj object, CosDoc target) {
  // Such a handle is returned as it is, before any document is looked up for it.
  if (object.first == 0) return object;
  Document& document = Document::Of(target);
  return document.Wrap(Document::Of(object).CopierTo(document).Copy(Document::Unwrap(object)));
}

void CosDocClearCopyCache(CosDoc source) { Document::Of(source).ForgetCopies(); }

CosObj CosNewInteger(CosDoc doc, ASBool indirect, int64_t value) {
  return New(doc, indirect, Object::newInteger(value));
}

CosObj CosNewFixed(CosDoc doc, ASBool indirect, ASFixed value) {
  return New(doc, indirect, NewNumber(value));
}

CosObj CosNewBoolean(CosDoc doc, ASBool indirect, ASBool value) {
  return New(doc, indirect, Object::newBool(value != 0));
}

CosObj CosNewName(CosDoc doc, ASBool indirect, ASAtom name) {
  return New(doc, indirect, Object::newName(NameOf(name)));
}

CosObj CosNewString(CosDoc doc, ASBool indirect, const char* bytes, size_t size) {
  // The size decides the length, so zero bytes inside the string are kept.
  return New(doc, indirect, Object::newString(std::string(std::string_view(bytes, size))));
}

CosObj CosNewDict(CosDoc doc, ASBool indirect) {
  return New(doc, indirect, Object::newDictionary());
}

CosObj CosNewArray(CosDoc doc, ASBool indirect) { return New(doc, indirect, Object::newArray()); }

CosObj CosNewStream(CosDoc doc, ASStm data, ASBool encode, CosObj attributes) {
  Object dictionary = Document::Unwrap(attributes);
  // The caller names the filter, and it must be the plain name: an array that holds only
  // /FlateDecode is refused. Without encoding the bytes are stored as they come, so a /Filter in
  // the attributes must already describe them.
  Require(!encode || AsDictionary(attributes).getKey("/Filter").isNameAndEquals("/FlateDecode"),
          "only Flate encoding is offered");
  Document& document = Document::Of(doc);
  // The lambda refers to the parameters of this call, so it must not be kept beyond it.
  return document.Wrap(document.NewStream(dictionary, [&](Pipeline& out) {
    if (!encode) return data->Drain(out);
    data->DrainDeflated(out);
  }));
}

ASFixed CosFixedValue(CosObj number) {
  Object object = Document::Unwrap(number);
  // Integers pass as well as reals, unlike in CosIntegerValue, which refuses a real even when it
  // is whole.
  Require(object.isNumber(), "the PDF holds something else in place of a number");
  return ToFixed(object.getNumericValue());
}

int64_t CosIntegerValue(CosObj integer) { return As(ot_integer, integer).getIntValue(); }

ASAtom CosNameValue(CosObj name) { return AtomOf(As(ot_name, name).getName()); }

const char* CosStringValue(CosObj string, size_t* size) {
  // One buffer for each thread: the next call on the same thread overwrites it, so a caller that
  // needs two strings at once must copy the first.
  thread_local std::string bytes;
  bytes = As(ot_string, string).getStringValue();
  *size = bytes.size();
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.InnerPointer): the string lives as long as the thread.
  return bytes.c_str();
}

CosObj CosDictGet(CosObj dict, ASAtom key) {
  // A missing key gives qpdf's null object rather than a failure.
  const Object value = AsDictionary(dict).getKey(NameOf(key));
  return Document::Of(dict).Wrap(value);
}

void CosDictPut(CosObj dict, ASAtom key, CosObj value) {
  AsDictionary(dict).replaceKey(NameOf(key), Document::Unwrap(value));
}

void CosDictRemove(CosObj dict, ASAtom key) { AsDictionary(dict).removeKey(NameOf(key)); }

ASInt32 CosArrayLength(CosObj array) { return As(ot_array, array).getArrayNItems(); }

// A negative index is answered before the type is checked; any other goes through CosArrayLength,
// which fails for anything but an array. The callers can therefore unwrap without checking again.
bool HasIndex(CosObj array, ASInt32 index) { return index >= 0 && index < CosArrayLength(array); }

CosObj CosArrayGet(CosObj array, ASInt32 index) {
  // Reading out of range gives an empty handle, while putting and removing there fail.
  if (!HasIndex(array, index)) return {};
  return Document::Of(array).Wrap(Document::Unwrap(array).getArrayItem(index));
}

void CosArrayPut(CosObj array, ASInt32 index, CosObj value) {
  Require(HasIndex(array, index), "array index out of range");
  Document::Unwrap(array).setArrayItem(index, Document::Unwrap(value));
}

void CosArrayInsert(CosObj array, ASInt32 index, CosObj value) {
  // An index out of range goes to the nearer end: with three items, 9 becomes 3 and appends, and
  // -1 becomes 0.
  const int place = std::clamp(index, 0, CosArrayLength(array));
  Document::Unwrap(array).insertItem(place, Document::Unwrap(value));
}

void CosArrayRemoveNth(CosObj array, ASInt32 index) {
  Require(HasIndex(array, index), "array index out of range");
  // Later items move down by one, so a caller that removes several should go from the highest
  // index to the lowest.
  Document::Unwrap(array).eraseItem(index);
}

ASStm CosStreamOpenStm(CosObj stream, CosStreamMode mode) {
  // The caller receives the new reader. Decoded mode undoes lossy filters such as DCT too; any
  // other mode gives the bytes as stored.
  return new DecodingStream(As(ot_stream, stream),
                            mode == kCosStreamDecoded ? qpdf_dl_all : qpdf_dl_none);
}

}  // namespace

// The routines are local to this unit and reached through the table, so a new one needs its own
// line here.
void OfferCosRoutines(Tables& tables) {
  RAVELO_OFFER(tables.cos, CosDocGetRoot);
  RAVELO_OFFER(tables.cos, CosDocGetInfoDict);
  RAVELO_OFFER(tables.cos, CosObjGetType);
  RAVELO_OFFER(tables.cos, CosObjGetDoc);
  RAVELO_OFFER(tables.cos, CosObjGetID);
  RAVELO_OFFER(tables.cos, CosObjEqual);
  RAVELO_OFFER(tables.cos, CosObjEnum);
  RAVELO_OFFER(tables.cos, CosObjCopy);
  RAVELO_OFFER(tables.cos, CosDocClearCopyCache);
  RAVELO_OFFER(tables.cos, CosNewInteger);
  RAVELO_OFFER(tables.cos, CosNewFixed);
  RAVELO_OFFER(tables.cos, CosNewBoolean);
  RAVELO_OFFER(tables.cos, CosNewName);
  RAVELO_OFFER(tables.cos, CosNewString);
  RAVELO_OFFER(tables.cos, CosNewDict);
  RAVELO_OFFER(tables.cos, CosNewArray);
  RAVELO_OFFER(tables.cos, CosNewStream);
  RAVELO_OFFER(tables.cos, CosFixedValue);
  RAVELO_OFFER(tables.cos, CosIntegerValue);
  RAVELO_OFFER(tables.cos, CosNameValue);
  RAVELO_OFFER(tables.cos, CosStringValue);
  RAVELO_OFFER(tables.cos, CosDictGet);
  RAVELO_OFFER(tables.cos, CosDictPut);
  RAVELO_OFFER(tables.cos, CosDictRemove);
  RAVELO_OFFER(tables.cos, CosArrayLength);
  RAVELO_OFFER(tables.cos, CosArrayGet);
  RAVELO_OFFER(tables.cos, CosArrayPut);
  RAVELO_OFFER(tables.cos, CosArrayInsert);
  RAVELO_OFFER(tables.cos, CosArrayRemoveNth);
  RAVELO_OFFER(tables.cos, CosStreamOpenStm);
}

}  // namespace ravelo::pdfhost
