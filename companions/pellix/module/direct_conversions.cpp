#include "companions/pellix/module/direct_conversions.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include "companions/pellix/common/ghostscript.h"
#include "companions/pellix/common/helper.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/office.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/settings.h"

namespace ravelo::pellix {
namespace {

// The PDF/A codes give the plain version that they build on.
const char* CompatibilityLevel(int pdf_version) {
  constexpr const char* kLevels[] = {"1.3", "1.4", "1.5", "1.6", "1.7", "2.0"};
  if (pdf_version < kPdf13) pdf_version = pdf_version >= kPdfA1a ? kPdf14 : kPdf17;
  return kLevels[std::min<int>(pdf_version, kPdf20)];
}

// Ghostscript names an error in a line like "Error: /undefined in foo".
std::string PostScriptError(const std::string& messages) {
  constexpr std::string_view kMark = "Error: /";
  constexpr size_t kMaxSize = 60;
  const size_t mark = messages.rfind(kMark);
  if (mark == std::string::npos) return "the PostScript cannot be interpreted";
  const std::string text = messages.substr(mark + kMark.size(), kMaxSize);
  const auto end = std::ranges::find_if(text, [](unsigned char c) { return c < ' ' || c > '~'; });
  return "PostScript error: " + std::string(text.begin(), end);
}

bool ConvertPostScript(const Conversion& conversion, int pdf_version) {
  conversion.Report("Interpreting PostScript");
  const Descriptor source = OpenForReading(Utf8ToWide(conversion.source()));
  if (!source) return false;
  std::vector<std::string> options = {
      fmt::format("-dCompatibilityLevel={}", CompatibilityLevel(pdf_version)),
      "-dPDFSTOPONERROR",
      "-K4000000",  // Kilobytes of memory.
      "-dAutoFilterColorImages=false",
      "-dColorImageFilter=/FlateEncode",
      "-dAutoFilterGrayImages=false",
      "-dGrayImageFilter=/FlateEncode",
      "-dEPSCrop"};
  // Of a file that shows no page, Ghostscript would make a blank one.
  constexpr char kNoPage[] = "Pellix: no page";
  const std::string check = fmt::format(
      "systemdict begin currentpagedevice /PageCount 2 copy known {{get 0 eq {{({}) print}} if}} "
      "if",
      kNoPage);
  if (HasExtension(Utf8ToWide(conversion.source()), {u".eps"})) {
    // A page is turned to make its text upright, but a figure may well have only upended labels.
    options.emplace_back("-dAutoRotatePages=/None");
  } else {
    options.insert(options.end(), {"-c", fmt::format("/quit {{{} quit}} def", check)});
  }
  Command command = GhostscriptCommand("pdfwrite", source, kResultName, options);
  command.arguments.insert(command.arguments.end(), {"-c", check});
  const std::optional<ProcessResult> result = conversion.Run(command);
  if (!result) return false;
  if (result->status != 0) return Fail(kGeneralFailure, PostScriptError(result->messages));
  return result->messages.find(kNoPage) == std::string::npos ||
         Fail(kGeneralFailure, "the PostScript shows no page");
}

bool LayOutMail(const Conversion& conversion, const std::string& mail, int pdf_version) {
  constexpr char kPage[] = "mail.html";
  // The office suite may have to start, and to make its profile first.
  constexpr int kOfficePatience = 4;
  conversion.Report("Laying out the message");
  return conversion.RunHelper("pellix-mail", {mail, kPage}) &&
         ExportDocumentToPdf(conversion.Scratch(kPage), conversion.Scratch(kResultName),
                             pdf_version, kOfficePatience * conversion.time_limit());
}

// When a header has a letter beyond Latin-1, msgconvert takes each byte of the body for a letter
// too, and encodes it once more. The message is mended a line at a time, as it can be large.
bool UndoSecondEncoding(const std::u16string& mail, const std::u16string& mended_mail) {
  std::ifstream written(WideToUtf8(mail), std::ios::binary);
  std::ofstream mended(WideToUtf8(mended_mail), std::ios::binary);
  for (std::string line; std::getline(written, line);) {
    const std::u16string letters = Utf8ToWide(line);
    const bool are_bytes = std::ranges::all_of(letters, [](char16_t c) { return c <= UCHAR_MAX; });
    if (are_bytes) line.assign(letters.begin(), letters.end());
    mended << line << '\n';
  }
  mended.close();
  return (written.eof() && mended) ||
         Fail(kGeneralFailure, "the unpacked message cannot be mended");
}

bool ConvertMsg(const Conversion& conversion, int pdf_version) {
  constexpr char kMail[] = "mail.eml";
  conversion.Report("Unpacking the message");
  const std::optional<ProcessResult> result =
      conversion.Run({.arguments = {"msgconvert", "--outfile", kMail, conversion.source()}});
  if (!result) return false;
  const auto said = [&](const char* text) {
    return result->messages.find(text) != std::string::npos;
  };
  if (result->status != 0) {
    return Fail(kGeneralFailure, said("in @INC")
                                     ? "a Perl module that msgconvert needs is not installed"
                                     : "not a readable .msg file");
  }
  if (!said("Wide character in print")) return LayOutMail(conversion, kMail, pdf_version);
  constexpr char kMendedMail[] = "mended.eml";
  return UndoSecondEncoding(conversion.Scratch(kMail), conversion.Scratch(kMendedMail)) &&
         LayOutMail(conversion, kMendedMail, pdf_version);
}

}  // namespace

bool ConvertDirectly(const Conversion& conversion, int pdf_version) {
  const std::string& source = conversion.source();
  const auto is = [&](std::initializer_list<std::u16string_view> extensions) {
    return HasExtension(Utf8ToWide(source), extensions);
  };
  if (is({u".ps", u".eps"})) return ConvertPostScript(conversion, pdf_version);
  if (is({u".xps", u".oxps"})) return conversion.RunHelper("pellix-xps", {source});
  if (is({u".eml"})) return LayOutMail(conversion, source, pdf_version);
  if (is({u".msg"})) return ConvertMsg(conversion, pdf_version);
  return Fail(kInvalidParameter, "not a PostScript, XPS or mail file");
}

}  // namespace ravelo::pellix
