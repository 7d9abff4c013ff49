// Access to a document, and the security of its next save.
#include <qpdf/QUtil.hh>

#include "host/pdf/atoms.h"
#include "host/pdf/security.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

ASAtom StandardHandler() { return ASAtomFromString("Standard"); }

bool RestrictsNothing(QPDF& pdf) {
  return pdf.allowAccessibility() && pdf.allowExtractAll() && pdf.allowPrintHighRes() &&
         pdf.allowModifyAll();
}

// An owner password guards the restrictions. Where there are none, whoever may open the document
// may do everything.
PDPerms AccessTo(QPDF& pdf) {
  // The answer holds for the password this QPDF was opened with. A user password on a restricted
  // file yields kPDPermOpen alone.
  const bool all = !pdf.isEncrypted() || pdf.ownerPasswordMatched() || RestrictsNothing(pdf);
  return all ? kPDPermAll : PDPerms{kPDPermOpen};
}

PDPerms PDDocGetPermissions(PDDoc doc) { return Document::Of(doc).security.granted; }

// Tries a password by reading the file afresh with it. New access is added to what was granted
// before, so a wrong password takes nothing away, and the return value is everything granted so
// far, not whether `wanted` was reached.
PDPerms PDDocAuthorize(PDDoc doc, PDPerms wanted, const void* password) {
  Document& document = Document::Of(doc);
  PDPerms& granted = document.security.granted;
  // Without a file there is nothing to read again. When `wanted` is 0 the mask test holds too, so
  // no password is tried.
  if (!password || !document.file || (granted & wanted) == wanted) return granted;

  // Writers disagree on how to encode a password that is not ASCII.
  for (const std::string& spelling :
       QUtil::possible_repaired_encodings(static_cast<const char*>(password))) {
    Reading reading = ReadPdf(document.file->path, spelling, document.repair);
    // This spelling did not open the file, so the next gets its turn. The first that does open it
    // ends the loop, even if it grants only kPDPermOpen.
    if (!reading.pdf) continue;
    granted |= AccessTo(*reading.pdf);
    // A document that is already open keeps the QPDF it has, and the new one is dropped once its
    // access has been read.
    if (document.locked()) document.Unlock(std::move(reading.pdf));
    break;
  }
  return granted;
}

ASInt32 PDDocPermRequest(PDDoc doc, ASInt32 object, ASInt32 operation) {
  Require(object == kPDPermObjectDocument && operation == kPDPermOperationAll, "unknown request");
  // There is no partial answer: a document that grants only kPDPermOpen is denied.
  return PDDocGetPermissions(doc) == kPDPermAll ? kPDPermGranted : kPDPermDenied;
}

// Only other handlers collect authorisation data themselves, and this host has none of them.
ASBool PDDocGetAuthData(PDDoc, PDPerms, void**) { return false; }
void PDDocReleaseAuthData(PDDoc, void*) {}

// Stands before both setters and the getter of the security data, which exposes passwords. Reading
// the handler or the permissions does not pass through here.
Security& OwnersSecurity(PDDoc doc) {
  Security& security = Document::Of(doc).security;
  if (!(security.granted & kPDPermOwner)) {
    throw Failure(ErrorCode::kNotAuthorized, "the PDF needs its owner password");
  }
  return security;
}

ASAtom PDDocGetNewCryptHandler(PDDoc doc) { return Document::Of(doc).security.handler; }

void PDDocSetNewCryptHandler(PDDoc doc, ASAtom handler) {
  Require(handler == ASAtomNull || handler == StandardHandler(), "unknown security handler");
  Security& security = OwnersSecurity(doc);
  security.handler = handler;
  // Passwords and permissions set for the earlier handler must not carry over. The new data start
  // with only their size filled in, which PDDocSetNewSecurityData compares.
  security.data.reset();
  if (handler != ASAtomNull) security.data = StdSecurityData{.size = sizeof(StdSecurityData)};
}

StdSecurityData* PDDocGetNewSecurityData(PDDoc doc) {
  auto& data = OwnersSecurity(doc).data;
  // The caller gets a pointer into the document's own record, so changes through it need no
  // setter. Setting the handler again ends its validity. Null can come with a handler in place,
  // since Admit sets a handler but no data.
  return data ? &*data : nullptr;
}

void PDDocSetNewSecurityData(PDDoc doc, const StdSecurityData* data) {
  Security& security = OwnersSecurity(doc);
  // Null is accepted only where no handler is set, and then changes nothing.
  Require(data ? security.handler == StandardHandler() && data->size == sizeof *data
               : security.handler == ASAtomNull,
          "the security data do not fit the handler");
  if (data) security.data = *data;
}

}  // namespace

void Admit(Document& document, Reading reading) {
  Security& security = document.security;
  if (reading.foreign_handler) {
    // PDDocSetNewCryptHandler refuses this name, so a caller can read it but not set it.
    security.handler = ASAtomFromString("Unknown");
  } else if (!reading.pdf || reading.pdf->isEncrypted()) {
    // No pdf and no foreign handler means that the password did not fit. An unencrypted file
    // leaves the handler as it was.
    security.handler = StandardHandler();
  }
  // Has to come before the move below, which empties reading.pdf.
  security.granted = reading.pdf ? AccessTo(*reading.pdf) : 0;
  document.Unlock(std::move(reading.pdf));
}

void OfferSecurityRoutines(Tables& tables) {
  RAVELO_OFFER(tables.pd_model, PDDocAuthorize);
  RAVELO_OFFER(tables.pd_model, PDDocGetPermissions);
  RAVELO_OFFER(tables.pd_model, PDDocPermRequest);
  RAVELO_OFFER(tables.pd_model, PDDocGetAuthData);
  RAVELO_OFFER(tables.pd_model, PDDocReleaseAuthData);
  RAVELO_OFFER(tables.pd_model, PDDocGetNewCryptHandler);
  RAVELO_OFFER(tables.pd_model, PDDocSetNewCryptHandler);
  RAVELO_OFFER(tables.pd_model, PDDocGetNewSecurityData);
  RAVELO_OFFER(tables.pd_model, PDDocSetNewSecurityData);
}

}  // namespace ravelo::pdfhost
