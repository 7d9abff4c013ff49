/*
 * Keeps a table of open documents by id, so that a CosObj can be led back to its document and
 * object. Construction enters a document and destruction takes it out, both under the table's one
 * mutex. A new document is locked: Unlock has to give it a QPDF before pdf(), and what builds on
 * it such as NewStream, can work. Wrap and Unwrap turn objects into handles and back, through a
 * list that grows with each object wrapped.
 */
#include "host/pdf/document.h"

#include <mutex>
#include <unordered_map>
#include <vector>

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
  // Counting up before use makes 1 the first id, which leaves 0 to the null object.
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
  // Nothing is taken out of the list, so an index stays good until the document is closed. The
  // same object wrapped twice gets two handles.
  wrapped_.push_back(object);
  return {id_, static_cast<uint32_t>(wrapped_.size() - 1)};
}

QPDFObjectHandle Document::Unwrap(CosObj object) {
  return object.first == 0 ? QPDFObjectHandle::newNull() : Of(object).wrapped_.at(object.second);
}

void Document::Unlock(std::unique_ptr<QPDF> pdf) {
  pdf_ = std::move(pdf);
  if (!pdf_) return;
  // Each object that was read holds numbers and names of its own, most of them repeated on every
  // page: sharing them halves what a large document takes.
  for (QPDFObjectHandle object : pdf_->getAllObjects()) {
    ShareScalars(object.isStream() ? object.getDict() : object, true);
  }
}

void Document::ShareScalars(QPDFObjectHandle container, bool deep) {
  const auto is_shareable = [](QPDFObjectHandle item) {
    return item.isNumber() || item.isName() || item.isString();
  };
  // A list in place of recursion, for direct objects nested to any depth.
  std::vector<QPDFObjectHandle> unvisited = {std::move(container)};
  const auto visit = [&](QPDFObjectHandle item, const auto& replace) {
    // An indirect item stays a reference; following it could lead round in a circle, as from a
    // page to its parent and back.
    if (item.isIndirect()) return;
    if (is_shareable(item)) {
      replace(Shared(item));
    } else if (deep && (item.isArray() || item.isDictionary())) {
      unvisited.push_back(item);
    }
  };
  while (!unvisited.empty()) {
    QPDFObjectHandle next = std::move(unvisited.back());
    unvisited.pop_back();
    if (next.isArray()) {
      for (int i = 0; i < next.getArrayNItems(); ++i) {
        visit(next.getArrayItem(i),
              [&](const QPDFObjectHandle& shared) { next.setArrayItem(i, shared); });
      }
    } else if (next.isDictionary()) {
      // getDictAsMap returns a copy, so replacing keys does not disturb the loop.
      for (const auto& entry : next.getDictAsMap()) {
        const std::string& key = entry.first;
        visit(entry.second, [&](const QPDFObjectHandle& shared) { next.replaceKey(key, shared); });
      }
    }
  }
}

QPDFObjectHandle Document::NewStream(QPDFObjectHandle dictionary, const Spool::Writer& write) {
  QPDFObjectHandle stream = pdf().newStream();
  if (dictionary.isDictionary()) stream.replaceDict(dictionary.unsafeShallowCopy());
  spool_->Fill(stream, write);
  return stream;
}

// Ids count up, whereas an address can come back with a later document, so the copier of a closed
// target is not taken for that of a new one.
ObjectCopier& Document::CopierTo(Document& target) {
  return copiers_.try_emplace(target.id_, target.pdf(), target.spool_, target.scalars_)
      .first->second;
}

void Document::PrepareSave() {
  // Should a part ask for another one meanwhile, the loop stays valid, because inserting into a
  // std::map does not disturb its iterators.
  for (auto& [type, part] : parts_) part->BeforeSave();
}

}  // namespace ravelo::pdfhost
