#pragma once

#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <utility>
#include <vector>

#include "host/pdf/spool.h"

namespace ravelo::pdfhost {

// Copies objects of one document into another. qpdf's own copier either keeps the source open or
// loads every stream into memory; this one moves stream data into the target's spool, still
// encoded, so that the source can be closed at once.
class ObjectCopier {
 public:
  ObjectCopier(QPDF& target, std::shared_ptr<Spool> spool)
      : target_(target), spool_(std::move(spool)) {}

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
  std::map<QPDFObjGen, QPDFObjectHandle> copies_;
  // A list in place of recursion, because chains of references can be of any length.
  std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> unfilled_;
};

}  // namespace ravelo::pdfhost
