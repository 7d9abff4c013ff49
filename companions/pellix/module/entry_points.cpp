// Pellix.so (ravelo/pellix.h). Every run of a host loads it, so it only starts other programs.
#include "companions/pellix/common/helper.h"
#include "companions/pellix/module/conversion.h"
#include "companions/pellix/module/direct_conversions.h"
#include "companions/pellix/module/settings.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ravelo/pellix.h"

// Each entry point is declared here by its function type. The definitions below must keep the same
// parameters, or they would no longer define what is declared.
RAVELO_API MRCConvertProc MRCConvert;
RAVELO_API DirectConvProc DirectConv;
RAVELO_API R8FromPDFConvertProc R8FromPDFConvert;
RAVELO_API ShowSettingsProc ShowSettings;
RAVELO_API ShowHelpProc ShowHelp;

using namespace ravelo;
using namespace ravelo::pellix;

namespace {

// Reading one dense page on a busy machine takes minutes.
constexpr int kScanPatience = 20;

// Returns an entry point's result. Success leaves the last error as it was.
template <typename Work>
int ResultOf(Work work) {
  try {
    // Work that succeeds in the end may still set the last error on its way, so the old one is
    // read first and put back after. On failure nothing is put back, as the last error then holds
    // the reason.
    const auto [code, detail] = LastError();
    if (!work()) return -1;
    SetLastError(code, detail);
    return 0;
  } catch (const std::bad_alloc&) {
    SetLastError(kNotEnoughMemory);
    return -1;
  }
}

// The callers get here only when the conversion has succeeded, so one that fails leaves the
// destination as it was.
bool Deliver(const Conversion& conversion, std::u16string_view destination) {
  return CopyFile(conversion.Scratch(kResultName), destination);
}

}  // namespace

// The PDF is both source and destination. When the helper succeeds without a result file, there is
// nothing to copy back: the PDF stays as it is and the call still succeeds.
int MRCConvert(int flags, const char16_t* pdf, PellixProgressProc progress, void* context) {
  return ResultOf([&] {
    if (!pdf || (flags & ~(kPellixMrc | kPellixSearchable))) return Fail(kInvalidParameter);
    const Conversion conversion(pdf, progress, context);
    return conversion &&
           conversion.RunHelper("pellix-scan",
                                {conversion.source(), std::to_string(flags), RecognitionLanguage()},
                                kScanPatience) &&
           (!IsFile(conversion.Scratch(kResultName)) || Deliver(conversion, pdf));
  });
}

int DirectConv(const char* source, const char* destination, int pdfVersion,
               PellixProgressProc progress, void* context) {
  return ResultOf([&] {
    if (!source || !destination) return Fail(kInvalidParameter);
    const Conversion conversion(Utf8ToWide(source), progress, context);
    return conversion && ConvertDirectly(conversion, pdfVersion) &&
           Deliver(conversion, Utf8ToWide(destination));
  });
}

// There is no progress callback here, so null goes in place of it and its context. Unlike in
// MRCConvert, a result file is required.
int R8FromPDFConvert(int operation, const char* source, const char* destination, int /*reserved*/) {
  return ResultOf([&] {
    if (operation != kPellixToGray || !source || !destination) return Fail(kInvalidParameter);
    const Conversion conversion(Utf8ToWide(source), nullptr, nullptr);
    return conversion && conversion.RunHelper("pellix-gray", {conversion.source()}) &&
           Deliver(conversion, Utf8ToWide(destination));
  });
}

void ShowSettings(int /*flags*/, void* ownerWindow) { ChooseRecognitionLanguage(ownerWindow); }

// An id other than these two shows nothing.
void ShowHelp(int helpId) {
  if (helpId == kPellixHelpSettingSets) ShowHelpPage(InstallFolder() + u"docs/setting-sets.md");
  if (helpId == kPellixHelpDestination) ShowHelpPage(InstallFolder() + u"docs/destination.md");
}
