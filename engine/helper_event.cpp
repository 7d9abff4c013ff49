#include "engine/helper_event.h"

namespace ravelo {
namespace {

Password OpenPdfPasswordProc(void* sink) {
  return static_cast<IPDFHelperEvent*>(sink)->GetPassword();
}

void OpenPdfPasswordFailedProc(void* sink) {
  static_cast<IPDFHelperEvent*>(sink)->OnPasswordFailed();
}

}  // namespace

PdfDocument OpenPdfWithEvent(const std::u16string& path, IPDFHelperEvent& sink) {
  return OpenPdfWithPasswordProcs(path, OpenPdfPasswordProc, OpenPdfPasswordFailedProc, &sink);
}

}  // namespace ravelo
