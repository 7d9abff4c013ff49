#include "pdf/document/open.h"

#include "pdf/host/handles.h"
#include "platform/files.h"

namespace ravelo {
namespace {

constexpr int kTriesWithForeignHandler = 3;

bool Authorize(PDDoc document, PDPerms wanted, const void* data) {
  return (host::PDDocAuthorize(document, kPDPermAll, data) & wanted) != 0;
}

bool AuthorizeWithPasswords(PDDoc document, PDPerms wanted, const PdfOpenParams& params) {
  if (params.password && *params.password) return Authorize(document, wanted, params.password);
  if (!params.GetPassword) return false;
  while (const Password password = params.GetPassword(params.context)) {
    if (Authorize(document, wanted, password->c_str())) return true;
    if (params.OnPasswordFailed) params.OnPasswordFailed(params.context);
  }
  return false;
}

bool AuthorizeWithHandlersData(PDDoc document, PDPerms wanted) {
  void* data = nullptr;
  if (!host::PDDocGetAuthData(document, kPDPermAll, &data)) return false;
  for (int i = 0; i < kTriesWithForeignHandler; ++i) {
    if (Authorize(document, wanted, data)) return true;
  }
  host::PDDocReleaseAuthData(document, data);
  return false;
}

bool AuthorizeOpenPdf(PDDoc document, PdfOpenParams& params) {
  const PDPerms wanted = params.ownerRights ? kPDPermOwner : kPDPermOpen;
  if (host::PDDocGetPermissions(document) & wanted) return true;

  const bool standard =
      host::PDDocGetNewCryptHandler(document) == host::ASAtomFromString("Standard");
  if (standard ? AuthorizeWithPasswords(document, wanted, params)
               : AuthorizeWithHandlersData(document, wanted)) {
    return true;
  }
  params.result = standard ? OpenResult::kNoValidPassword : OpenResult::kHandlerRefused;
  return false;
}

// No exception may unwind through the host, so one that is met inside its call waits here.
struct OpenCall {
  PdfOpenParams& params;
  std::exception_ptr failure;
};

ASBool AuthorizeInsideOpen(PDDoc document, void* open_call) {
  auto& call = *static_cast<OpenCall*>(open_call);
  try {
    return AuthorizeOpenPdf(document, call.params);
  } catch (...) {
    call.failure = std::current_exception();
    return false;
  }
}

PdfDocument OpenThroughHost(const std::u16string& path, PdfOpenParams& params) {
  OpenCall call{params};
  try {
    return PdfDocument(host::PDDocOpenEx(MakeHostPath(path).get(), host::ASGetDefaultFileSys(),
                                         AuthorizeInsideOpen, &call, true));
  } catch (const HostError&) {
    if (call.failure) std::rethrow_exception(call.failure);
    throw;
  }
}

bool GrantsEveryOperation(PDDoc document) {
  return host::PDDocPermRequest(document, kPDPermObjectDocument, kPDPermOperationAll) ==
         kPDPermGranted;
}

}  // namespace

PdfDocument OpenPdfDocument(const std::u16string& path, PdfOpenParams& params) {
  if (GetPathKind(path) == PathKind::kNone) {
    SetLastError(kInvalidParameter, WhyNoFile(path));
    return nullptr;
  }
  PdfDocument accepted;
  CatchHostError([&] {
    PdfDocument document = OpenThroughHost(path, params);
    if (GrantsEveryOperation(document.get()) || AuthorizeOpenPdf(document.get(), params)) {
      accepted = std::move(document);
    }
  });
  if (accepted) return accepted;
  if (params.result == OpenResult::kHandlerRefused) SetLastError(PDFOPEN_E_HANDLER_REFUSED);
  if (params.result == OpenResult::kNoValidPassword) SetLastError(PDFOPEN_E_BAD_PASSWORD);
  return nullptr;
}

PdfDocument OpenPdfWithPasswordProcs(const std::u16string& path, Password (*get_password)(void*),
                                     void (*on_password_failed)(void*), void* context) {
  PdfOpenParams params{
      .GetPassword = get_password, .OnPasswordFailed = on_password_failed, .context = context};
  return OpenPdfDocument(path, params);
}

void ClosePdfDocument(PDDoc document) {
  if (document) IgnoreHostError([&] { host::PDDocClose(document); });
}

}  // namespace ravelo
