/*
 * Puts error codes into words for the user. A detail that came with the error wins, then the table
 * of the program's own codes, then the system's phrase, and at last the bare number. WithLastError
 * applies this to the last error and puts a subject before it.
 */
#include "host/cli/reasons.h"

#include <fmt/core.h>

#include <algorithm>

#include "ravelo/errors.h"

namespace ravelo::cli {
namespace {

struct Reason {
  uint32_t code;
  const char* words;
};

// The search takes the first match, so a code should stand here once. One that is not listed still
// gets an answer from the fallbacks in ReasonInWords.
constexpr Reason kReasons[] = {
    {PDFOPEN_E_HANDLER_REFUSED, "the PDF is protected by something other than a password"},
    {PDFOPEN_E_BAD_PASSWORD,
     "the password is missing or wrong (a PDF with restrictions needs its owner password)"},
    {DRIVER_E_NO_CONVERTER, "printing could not be set up"},
    {DRIVER_E_INVALID_ARG, "the destination cannot be written"},
    {DRIVER_E_NOT_PRINTABLE, "the file cannot be printed"},
    {DRIVER_E_SOURCE_UNREADABLE, "the file cannot be read"},
    {DRIVER_E_PRINT_FAILED, "printing failed"},
    {DRIVER_E_NOT_INSTALLED, "documents need LibreOffice, which is not installed"},
    {DRIVER_E_TIMEOUT, "printing took too long"},
    {DRIVER_E_LOCAL_COPY, "the file could not be copied from the network"},
    {DRIVER_E_EMPTY_SOURCE, "the file is empty"},
    {DRIVER_E_PASSWORD, "the password is missing or wrong"},
    {DRIVER_E_PRESENTATION_NO_PROPERTIES, "the presentation has no summary properties"},
    {MERGE_E_NO_FILES, "none of the sources could be used"},
    {IMG_E_UNSUPPORTED_IMAGE, "the file is not an image of a known format"},
    {PDFSEC_E_APPLY_FAILED, "the PDF could not be protected"},
    {PDFSEC_E_REMOVE_REFUSED, "the PDF needs its owner password"},
    {PKG_E_COVER_NO_PAGES, "the cover has no pages"},
    {PKG_E_SOURCE_MISSING, "a file for the package is missing"},
    {PKG_E_NO_ENTRIES, "there is nothing to put into the package"},
};

}  // namespace

std::string ReasonInWords(const Error& error) {
  // The detail was written for this very failure, so it says more than a phrase chosen by code
  // alone.
  if (!error.detail.empty()) return error.detail;
  const auto* known = std::ranges::find(kReasons, error.code, &Reason::code);
  if (known != std::end(kReasons)) return known->words;

  const std::string phrase = GetSystemErrorPhrase(error.code);
  // A code of 255 that the system has no phrase for becomes "error 0xff", so the reason is not
  // left blank.
  return phrase.empty() ? fmt::format("error {:#x}", error.code) : phrase;
}

std::string WithLastError(std::string_view subject) {
  return fmt::format("{}: {}", subject, ReasonInWords(LastError()));
}

}  // namespace ravelo::cli
