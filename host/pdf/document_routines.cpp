// Creating, opening, saving and closing documents.
#include "host/pdf/atoms.h"
#include "host/pdf/document.h"
#include "host/pdf/objects.h"
#include "host/pdf/reading.h"
#include "host/pdf/security.h"
#include "host/pdf/tables.h"
#include "host/pdf/writing.h"

namespace ravelo::pdfhost {
namespace {

// The document is unlocked at once with an empty PDF, so pdf() works straight away. The caller
// owns the result until PDDocClose.
PDDoc PDDocCreate() {
  auto document = std::make_unique<Document>();
  document->Unlock(NewEmptyPdf());
  QPDF& pdf = document->pdf();
  pdf.getTrailer().replaceKey(
      "/Info",
      pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({{"/CreationDate", NewDate()}})));
  return document.release();
}

// The empty password is tried first, and authorize is called only if the document is still locked
// after that. It gets the document in that state, where pdf() throws until Unlock. If authorize is
// missing or refuses, the unique_ptr deletes the document.
PDDoc PDDocOpenEx(ASPathName path, ASFileSys, PDAuthProc authorize, void* client_data,
                  ASBool repair) {
  auto document = std::make_unique<Document>();
  document->file = {path->path};
  document->repair = repair != 0;
  Admit(*document, ReadPdf(path->path, "", document->repair));
  if (document->locked() && (!authorize || !authorize(document.get(), client_data))) {
    throw Failure(ErrorCode::kNotAuthorized, "the PDF needs a password");
  }
  return document.release();
}

void PDDocClose(PDDoc doc) { delete &Document::Of(doc); }

// The result points into the document, so it ends with it and must not go to ASFileClose, which
// would delete it.
ASFile PDDocGetFile(PDDoc doc) {
  auto& file = Document::Of(doc).file;
  if (!file) throw Failure(ErrorCode::kBadArgument, "the document has no file");
  return &*file;
}

// Writes to the path that the document was opened from. One made by PDDocCreate has none, and
// PDDocGetFile throws.
void PDDocSave(PDDoc doc, uint16_t flags) {
  WritePdf(Document::Of(doc), PDDocGetFile(doc)->path,
           {.linearize = (flags & kSaveLinearized) != 0});
}

void PDDocSaveWithParams(PDDoc doc, const PDDocSaveParams* params) {
  // The size shows whether the caller uses the same layout of the structure; the null test has to
  // come before it.
  Require(params && params->size == sizeof *params && params->newPath, "bad save parameters");
  WritePdf(Document::Of(doc), params->newPath->path,
           {.linearize = (params->saveFlags & kSaveLinearized) != 0,
            .version = PDFVersion(params->major, params->minor),
            .object_streams = (params->saveFlags2 & kSave2ObjectStreams) != 0});
}

CosDoc PDDocGetCosDoc(PDDoc doc) { return &Document::Of(doc); }

uint32_t PDDocGetFlags(PDDoc doc) { return Document::Of(doc).flags; }

// Adds to the flags and clears none: setting 1 and then 4 leaves 5.
void PDDocSetFlags(PDDoc doc, uint32_t flags) { Document::Of(doc).flags |= flags; }

void PDDocClearFlags(PDDoc doc, uint32_t flags) { Document::Of(doc).flags &= ~flags; }

}  // namespace

// The routines have internal linkage, so one that is not offered here cannot be reached from other
// files.
void OfferDocumentRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDDocCreate);
  RAVELO_OFFER(tables.pd_model, PDDocOpenEx);
  RAVELO_OFFER(tables.pd_model, PDDocClose);
  RAVELO_OFFER(tables.pd_model, PDDocGetFile);
  RAVELO_OFFER(tables.pd_model, PDDocSave);
  RAVELO_OFFER(tables.pd_model, PDDocSaveWithParams);
  RAVELO_OFFER(tables.pd_model, PDDocGetCosDoc);
  RAVELO_OFFER(tables.pd_model, PDDocGetFlags);
  RAVELO_OFFER(tables.pd_model, PDDocSetFlags);
  RAVELO_OFFER(tables.pd_model, PDDocClearFlags);
}

}  // namespace ravelo::pdfhost
