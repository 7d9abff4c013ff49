#include "host/pdf/document.h"

#include <mutex>
#include <unordered_map>

#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

// A CosObj is too small for a pointer: it holds its document's id and an index.
struct OpenDocuments {
  std::mutex mutex;
  std::unordered_map<uint32_t, Document*> by_id;
  uint32_t last_id = 0;
};

OpenDocuments& Open() {
  static OpenDocuments open;
  return open;
}

uint32_t Enrol(Document* document) {
  const std::lock_guard lock(Open().mutex);
  Open().by_id.emplace(++Open().last_id, document);
  return Open().last_id;
}

}  // namespace

Document::Document() : id_(Enrol(this)) {}

Document::~Document() {
  const std::lock_guard lock(Open().mutex);
  Open().by_id.erase(id_);
}

Document& Document::Of(PDDoc handle) {
  Require(handle != nullptr, "no document");
  return static_cast<Document&>(*handle);
}

Document& Document::Of(CosDoc handle) {
  Require(handle != nullptr, "no document");
  return static_cast<Document&>(*handle);
}

Document& Document::Of(CosObj object) {
  const std::lock_guard lock(Open().mutex);
  const auto found = Open().by_id.find(object.first);
  Require(found != Open().by_id.end(), "the object belongs to no open document");
  return *found->second;
}

QPDF& Document::pdf() {
  if (locked()) throw Failure(ErrorCode::kNotAuthorized, "the PDF needs a password");
  return *pdf_;
}

CosObj Document::Wrap(const QPDFObjectHandle& object) {
  if (QPDFObjectHandle(object).isNull()) return {};
  wrapped_.push_back(object);
  return {id_, static_cast<uint32_t>(wrapped_.size() - 1)};
}

QPDFObjectHandle Document::Unwrap(CosObj object) {
  return object.first == 0 ? QPDFObjectHandle::newNull() : Of(object).wrapped_.at(object.second);
}

void Document::ShareScalars(QPDFObjectHandle container) {
  const auto is_shareable = [](QPDFObjectHandle item) {
    return !item.isIndirect() && (item.isNumber() || item.isName());
  };
  if (container.isArray()) {
    for (int i = 0; i < container.getArrayNItems(); ++i) {
      if (QPDFObjectHandle item = container.getArrayItem(i); is_shareable(item)) {
        container.setArrayItem(i, Shared(item));
      }
    }
  } else if (container.isDictionary()) {
    for (const auto& [key, item] : container.getDictAsMap()) {
      if (is_shareable(item)) container.replaceKey(key, Shared(item));
    }
  }
}

QPDFObjectHandle Document::NewStream(QPDFObjectHandle dictionary, const Spool::Writer& write) {
  QPDFObjectHandle stream = pdf().newStream();
  if (dictionary.isDictionary()) stream.replaceDict(dictionary.unsafeShallowCopy());
  spool_->Fill(stream, write);
  return stream;
}

ObjectCopier& Document::CopierTo(Document& target) {
  return copiers_.try_emplace(target.id_, target.pdf(), target.spool_, target.scalars_)
      .first->second;
}

void Document::PrepareSave() {
  for (auto& [type, part] : parts_) part->BeforeSave();
}

}  // namespace ravelo::pdfhost
