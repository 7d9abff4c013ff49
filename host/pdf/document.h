#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <typeindex>
#include <vector>

#include "host/pdf/handles.h"
#include "host/pdf/object_copier.h"
#include "host/pdf/spool.h"
#include "ravelo/host/pd_model.h"

struct PDDocRec {};
struct CosDocRec {};

namespace ravelo::pdfhost {

// State that one family of routines keeps with a document; see Document::Part.
class DocumentPart {
 public:
  virtual ~DocumentPart() = default;
  // Writes into the document what was put off until a save.
  virtual void BeforeSave() {}
};

struct Security {
  PDPerms granted = kPDPermAll;
  // For the next save.
  ASAtom handler = ASAtomNull;
  std::optional<StdSecurityData> data;

  bool KeepsFilesEncryption() const { return handler != ASAtomNull && !data; }
};

// What stands behind both a PDDoc and its CosDoc. One thread at a time may use it.
class Document : public PDDocRec, public CosDocRec {
 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document();

  // These throw for a null handle, and for the null object or one of a closed document.
  static Document& Of(PDDoc handle);
  static Document& Of(CosDoc handle);
  static Document& Of(CosObj object);

  // A document is locked, and pdf() throws, until it has been given its contents. The numbers and
  // names of the objects that it was given are shared from then on.
  bool locked() const { return !pdf_; }
  void Unlock(std::unique_ptr<QPDF> pdf);
  QPDF& pdf();

  // The handle by which the module knows one of this document's objects, and the way back.
  CosObj Wrap(const QPDFObjectHandle& object);
  static QPDFObjectHandle Unwrap(CosObj object);

  // An object equal to the direct number, name or string, held once for the document; it must stay
  // direct.
  QPDFObjectHandle Shared(const QPDFObjectHandle& scalar) { return scalars_.Like(scalar); }
  // Puts shared ones in place of the numbers, names and strings that the array or dictionary holds
  // directly; with `deep`, also in the arrays and dictionaries that it holds directly.
  void ShareScalars(QPDFObjectHandle container, bool deep = false);

  // A stream with the dictionary's entries, whose stored bytes `write` produces at once.
  QPDFObjectHandle NewStream(QPDFObjectHandle dictionary, const Spool::Writer& write);

  // Copies this document's objects into another one; the same copier until ForgetCopies.
  ObjectCopier& CopierTo(Document& target);
  void ForgetCopies() { copiers_.clear(); }

  // This document's one T, made from the document on first use.
  template <typename T>
  T& Part() {
    auto& part = parts_[typeid(T)];
    if (!part) part = std::make_unique<T>(*this);
    return static_cast<T&>(*part);
  }
  void PrepareSave();

  std::optional<ASFileRec> file;  // The one that it was opened from.
  bool repair = true;
  uint32_t flags = 0;
  Security security;

 private:
  uint32_t id_;
  std::unique_ptr<QPDF> pdf_;
  std::shared_ptr<Spool> spool_ = std::make_shared<Spool>();
  SharedScalars scalars_;
  std::deque<QPDFObjectHandle> wrapped_;
  std::map<uint32_t, ObjectCopier> copiers_;  // By the target's id.
  std::map<std::type_index, std::unique_ptr<DocumentPart>> parts_;
};

}  // namespace ravelo::pdfhost
