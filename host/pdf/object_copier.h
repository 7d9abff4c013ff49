#pragma once

#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/pdf/spool.h"

namespace ravelo::pdfhost {

// Most objects of a document are numbers and names, the same ones over and over. Holding each once
// saves a large document half its memory, and much of the time that it takes to write and to free.
class SharedScalars {
 public:
  // An equal object, which must stay direct.
  QPDFObjectHandle Like(QPDFObjectHandle scalar);

 private:
  std::unordered_map<std::string, QPDFObjectHandle> by_text_;
};

// Copies objects of one document into another. qpdf's own copier either keeps the source open or
// loads every stream into memory; this one moves stream data into the target's spool, still
// encoded, so that the source can be closed at once.
class ObjectCopier {
 public:
  ObjectCopier(QPDF& target, std::shared_ptr<Spool> spool, SharedScalars& scalars)
      : target_(target), spool_(std::move(spool)), scalars_(scalars) {}

  // Copies the object and all that it refers to; an indirect object only once. Pages, the page tree
  // and the catalog would drag the whole document along, so they become null unless mapped. Each
  // dictionary that is made is added to `dictionaries`, if given.
  QPDFObjectHandle Copy(const QPDFObjectHandle& object,
                        std::vector<QPDFObjectHandle>* dictionaries = nullptr);

  // From now on, references to the indirect object `source` lead to `copy`.
  void Map(const QPDFObjectHandle& source, const QPDFObjectHandle& copy);

 private:
  QPDFObjectHandle Reach(QPDFObjectHandle source);
  QPDFObjectHandle EmptyLike(QPDFObjectHandle source);
  void Fill(QPDFObjectHandle source, QPDFObjectHandle copy);

  QPDF& target_;
  std::shared_ptr<Spool> spool_;
  SharedScalars& scalars_;
  std::map<QPDFObjGen, QPDFObjectHandle> copies_;
  // A list in place of recursion, because chains of references can be of any length.
  std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> unfilled_;
};

}  // namespace ravelo::pdfhost
