/*
 * Copies graphs of objects between documents, using a work list. Reach finds or makes the
 * counterpart of one object, which may still be empty, and Copy has Fill complete each one, which
 * reaches further objects in turn. The map of copies lasts as long as the copier, so what several
 * calls share is copied once.
 */
#include "host/pdf/object_copier.h"

#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

bool IsDocumentStructure(QPDFObjectHandle object) {
  if (!object.isDictionary()) return false;
  QPDFObjectHandle type = object.getKey("/Type");
  return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") ||
         type.isNameAndEquals("/Catalog");
}

}  // namespace

QPDFObjectHandle SharedScalars::Like(QPDFObjectHandle scalar) {
  // The written form is the key, so 1 and 1.0 stay apart.
  const auto [entry, is_new] = by_text_.try_emplace(scalar.unparse());
  if (is_new) entry->second = scalar.unsafeShallowCopy();
  return entry->second;
}

QPDFObjectHandle ObjectCopier::Copy(const QPDFObjectHandle& object,
                                    std::vector<QPDFObjectHandle>* dictionaries) {
  QPDFObjectHandle result = Reach(object);
  while (!unfilled_.empty()) {
    // An entry leaves the list only when it is done, so that after a failure no later copy can
    // succeed with a half-filled object in it.
    const size_t index = unfilled_.size() - 1;
    // Taken by value, because Fill adds to the list and may move its storage. Those additions lie
    // behind this entry, so it is erased by index and not from the back.
    auto [source, copy] = unfilled_[index];
    Fill(source, copy);
    if (dictionaries && copy.isDictionary()) dictionaries->push_back(copy);
    unfilled_.erase(unfilled_.begin() + static_cast<ptrdiff_t>(index));
  }
  return result;
}

void ObjectCopier::Map(const QPDFObjectHandle& source, const QPDFObjectHandle& copy) {
  copies_.insert_or_assign(source.getObjGen(), copy);
}

QPDFObjectHandle ObjectCopier::Reach(QPDFObjectHandle source) {
  const bool indirect = source.isIndirect();
  if (indirect) {
    // This comes before the test for pages, so that a mapped page leads to its copy and not to
    // null.
    if (const auto known = copies_.find(source.getObjGen()); known != copies_.end()) {
      return known->second;
    }
    if (source.isNull() || IsDocumentStructure(source)) return QPDFObjectHandle::newNull();
  } else if (source.isNumber() || source.isName()) {
    return scalars_.Like(source);
  }
  QPDFObjectHandle copy = EmptyLike(source);
  if (indirect) {
    if (!copy.isIndirect()) copy = target_.makeIndirectObject(copy);
    // Noted before it is filled, so that a loop of references finds this copy and ends.
    Map(source, copy);
  }
  if (!source.isScalar()) unfilled_.emplace_back(source, copy);
  return copy;
}

QPDFObjectHandle ObjectCopier::EmptyLike(QPDFObjectHandle source) {
  if (source.isStream()) return target_.newStream();
  if (source.isDictionary()) return QPDFObjectHandle::newDictionary();
  if (source.isArray()) return QPDFObjectHandle::newArray();
  return source.unsafeShallowCopy();
}

void ObjectCopier::Fill(QPDFObjectHandle source, QPDFObjectHandle copy) {
  if (source.isArray()) {
    std::vector<QPDFObjectHandle> items = source.getArrayAsVector();
    for (QPDFObjectHandle& item : items) item = Reach(item);
    copy.setArrayFromVector(items);
  } else if (source.isDictionary()) {
    for (const auto& [key, value] : source.getDictAsMap()) copy.replaceKey(key, Reach(value));
  } else if (source.isStream()) {
    for (const auto& [key, value] : source.getDict().getDictAsMap()) {
      if (key != "/Length") copy.getDict().replaceKey(key, Reach(value));
    }
    spool_->Fill(copy, [&](Pipeline& out) {
      // The data is passed on undecoded, so the filter entries copied above still describe it.
      if (!source.pipeStreamData(&out, nullptr, 0, qpdf_dl_none)) {
        throw Failure(ErrorCode::kDamaged, "the PDF is damaged (a stream cannot be read)");
      }
    });
  }
}

}  // namespace ravelo::pdfhost
