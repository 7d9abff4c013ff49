// Stands in for Pellix, Dorvik or the tagging plug-in, by the name that a test gives it. It writes
// each call to "calls.log" in the current folder, and every conversion fails.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ravelo/pellix.h"

using namespace ravelo;

namespace {

void Record(const std::string& call) { std::ofstream("calls.log", std::ios::app) << call << '\n'; }

std::string KindOf(const std::u16string& path) { return ReadFile(path).value_or("").substr(0, 4); }

int Refuse() {
  SetLastError(kGeneralFailure, "refused");
  return 7;
}

}  // namespace

RAVELO_API int MRCConvert(int flags, const char16_t* pdf, PellixProgressProc progress,
                          void* context) {
  Record(fmt::format("MRCConvert {} {}", flags, KindOf(pdf)));
  progress(context, "100%s done");
  return Refuse();
}

RAVELO_API int DirectConv(const char* source, const char* destination, int version,
                          PellixProgressProc, void*) {
  Record(
      fmt::format("DirectConv {} {}", std::filesystem::path(source).filename().native(), version));
  std::ofstream(destination) << "half a result";
  return Refuse();
}

RAVELO_API int R8FromPDFConvert(int operation, const char* source, const char* destination,
                                int reserved) {
  Record(fmt::format("R8FromPDFConvert {} {} {}", operation, KindOf(Utf8ToWide(source)), reserved));
  std::ofstream(destination) << "half a result";
  return Refuse();
}

RAVELO_API int Stationary(int mode, const char16_t* pdf, const char16_t* text, int a, int b,
                          int c) {
  Record(fmt::format("Stationary {} {} '{}' {}{}{}", mode, KindOf(pdf), WideToUtf8(text), a, b, c));
  return Refuse();
}

// Puts "tagged.pdf" in the place of the file.
RAVELO_API void AddTags(const void* core, const char16_t* pdf, const char16_t* text) {
  Record(fmt::format("AddTags {} {} '{}'", core ? "core" : "null", KindOf(pdf), WideToUtf8(text)));
  CopyFile(u"tagged.pdf", pdf);
}

RAVELO_API void DMSTerminate() { Record("DMSTerminate"); }
