#include "companions/print/office_suite.h"

#include <LibreOfficeKit/LibreOfficeKitEnums.h>
#include <fmt/core.h>
#include <glib.h>
#include <langinfo.h>

#include <LibreOfficeKit/LibreOfficeKit.hxx>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "companions/print/glib_text.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/scoped_path.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "ravelo/driver.h"
#include "ravelo/errors.h"

namespace ravelo::office {
namespace {

struct Suite {
  lok::Office* office = nullptr;
  std::string language;  // Told with the first document, and then empty.
  // The document that is being opened.
  std::string url;
  std::string password;
  bool password_asked = false;
};

// The user's locale, such as "de-DE", which decides the default paper and how numbers and dates are
// shown. Left alone, the kit takes "en-US". The C locale is English too, but its paper is A4.
std::string LanguageTag() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string tag(value, std::strcspn(value, ".@,"));
    const size_t separator = tag.find('_');
    if (separator == std::string::npos) break;
    return tag.replace(separator, 1, "-");
  }
  return "en";
}

// The answer goes under the URL that was loaded, not under the payload, which for some formats is a
// bare name that crashes the suite. A second question means that the password was wrong.
void AnswerPasswordQuestion(int type, const char* /*payload*/, void* context) {
  if (type != LOK_CALLBACK_DOCUMENT_PASSWORD) return;
  Suite& suite = *static_cast<Suite*>(context);
  const bool worth_trying = !std::exchange(suite.password_asked, true) && !suite.password.empty();
  suite.office->setDocumentPassword(suite.url.c_str(),
                                    worth_trying ? suite.password.c_str() : nullptr);
}

// The suite spells file names in the locale's encoding, which is ASCII when the locale is not set
// or not installed.
void SpellFileNamesInUtf8() {
  if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
  }
}

bool Start(Suite& suite) {
  const std::u16string program_folder = ProgramFolder();
  if (program_folder.empty()) return Fail(kFileNotFound, "LibreOffice is not installed");

  const std::u16string profile = WorkFolder() + u"profile";
  if (!CreateFolders(profile + u"/user") ||
      !CopyFile(InstallFolder() + u"office-profile.xcu",
                profile + u"/user/registrymodifications.xcu")) {
    return false;
  }
  // Keeps the desktop's settings cache out of the user's home.
  setenv("XDG_RUNTIME_DIR", WideToUtf8(WorkFolder()).c_str(), 1);
  suite.language = LanguageTag();
  SpellFileNamesInUtf8();

  const std::string install_path = WideToUtf8(program_folder.substr(0, program_folder.size() - 1));
  suite.office = lok::lok_cpp_init(install_path.c_str(), FileUrl(profile).c_str());
  if (!suite.office) return Fail(kGeneralFailure, "LibreOffice did not start");
  suite.office->setOptionalFeatures(LOK_FEATURE_DOCUMENT_PASSWORD);
  suite.office->registerCallback(AnswerPasswordQuestion, &suite);
  return true;
}

}  // namespace

std::u16string ProgramFolder() { return GetFolder(GetPrinterEngine(kPrinterName)); }

std::u16string WorkFolder() {
  return WithFinalSeparator(Utf8ToWide(std::filesystem::temp_directory_path().native()));
}

// The kit resolves "." and ".." in a URL by the letter, and then no longer knows it as ours.
std::string FileUrl(std::u16string_view path) {
  std::error_code error;
  const std::filesystem::path real =
      std::filesystem::canonical(WideToUtf8(GetFolder(path)), error) /
      WideToUtf8(GetFileName(path));
  const GlibText escaped(g_uri_escape_string(real.c_str(), "/", false));
  return fmt::format("file://{}", escaped.get());
}

Document::Document(lok::Document* document) : document_(document) {}
Document::Document(Document&& other) noexcept = default;
Document& Document::operator=(Document&& other) noexcept = default;
Document::~Document() = default;

std::optional<Document> Document::Open(const Source& source, const std::string& password) {
  static Suite suite;
  if (!suite.office && !Start(suite)) return std::nullopt;

  suite.url = FileUrl(source.path);
  suite.password = password;
  suite.password_asked = false;
  // In batch mode a dialog counts as cancelled; otherwise it would wait for ever.
  std::string options = "Batch=true";
  if (!suite.language.empty()) options += ",Language=" + std::exchange(suite.language, {});
  if (!source.filter_options.empty()) options += ',' + source.filter_options;
  lok::Document* document = suite.office->documentLoad(suite.url.c_str(), options.c_str());
  suite.password.clear();
  if (document) return Document(document);

  if (suite.password_asked) {
    SetLastError(DRIVER_E_PASSWORD);
  } else {
    SetLastError(kGeneralFailure, "the document is damaged or of an unknown format");
  }
  return std::nullopt;
}

std::optional<std::string> Document::Export(const std::string& format,
                                            const std::string& options) const {
  const ScopedPath file(WorkFolder() + u"export." + Utf8ToWide(format));
  if (document_->saveAs(FileUrl(file.path()).c_str(), format.c_str(), options.c_str())) {
    return ReadFile(file.path());
  }
  SetLastError(kGeneralFailure, "LibreOffice could not write the pages");
  return std::nullopt;
}

std::string ExportOption(std::string_view name, bool value) {
  return fmt::format(R"("{}":{{"type":"boolean","value":"{}"}})", name, value);
}

std::string ExportOption(std::string_view name, int value) {
  return fmt::format(R"("{}":{{"type":"long","value":"{}"}})", name, value);
}

}  // namespace ravelo::office
