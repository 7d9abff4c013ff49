#include "companions/print/source.h"

#include <fmt/core.h>

#include <algorithm>

#include "companions/print/containers.h"
#include "companions/print/document_types.h"
#include "companions/print/plain_text.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo::office {
namespace {

using namespace std::string_view_literals;

// How the binary formats begin, structured storage aside.
constexpr std::string_view kSignatures[] = {
    "PK\x03\x04"sv,                                                    // A zip package.
    "\xFFWPC"sv,                                                       // WordPerfect.
    "\xDB\xA5"sv,         "\x9B\xA5"sv,                                // Word 2 and 1.
    "\x09\x00\x04\x00"sv, "\x09\x02\x06\x00"sv, "\x09\x04\x06\x00"sv,  // Excel 2 to 4.
    "\x09\x08"sv,                                                      // A bare later workbook.
    "\x00\x00\x02\x00"sv, "\x00\x00\x1A\x00"sv,                        // Lotus 1-2-3.
};

std::optional<Document> Refuse(std::string_view reason) {
  SetLastError(kGeneralFailure, reason);
  return std::nullopt;
}

bool HasSignature(std::string_view bytes) {
  return std::ranges::any_of(kSignatures, [&](auto each) { return bytes.starts_with(each); });
}

// RTF, HTML and XML are often given the extension of the program that is to open them.
bool IsMarkup(std::string_view text) {
  constexpr size_t kHeadSize = 4096;
  constexpr std::u16string_view kMarks[] = {u"{\\rtf", u"<?xml", u"<!doctype", u"<html", u"<table"};
  const std::u16string head = ToLower(Trim(Utf8ToWide(text.substr(0, kHeadSize))));
  return (head.starts_with(u'<') || head.starts_with(u'{')) &&
         std::ranges::any_of(kMarks, [&](auto mark) { return head.find(mark) != head.npos; });
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

char GuessSeparator(std::string_view text) {
  const std::string_view line = FirstLine(text);
  return std::ranges::max({',', ';', '\t'}, {},
                          [&](char separator) { return std::ranges::count(line, separator); });
}

// LibreOffice guesses encodings badly, so it gets a UTF-8 copy. The copy has the same title, which
// a spreadsheet shows in its page header.
std::optional<Document> OpenText(const std::u16string& path, const std::string& text,
                                 bool as_table) {
  constexpr int kUtf8FilterCode = 76;
  const ScopedPath copy(WorkFolder() + GetFileTitleFromPath(path) + (as_table ? u".csv" : u".txt"));
  if (!WriteFile(copy.path(), "\xEF\xBB\xBF" + text)) return std::nullopt;
  const std::string table_options =
      fmt::format("{:d},{:d},{}", GuessSeparator(text), '"', kUtf8FilterCode);
  return Document::Open({copy.path(), as_table ? table_options : ""});
}

}  // namespace

std::optional<Document> OpenSource(const std::u16string& path, const std::string& password) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  const Content expected = ExpectedContent(path);

  if (expected == Content::kDocument || expected == Content::kSpreadsheet) {
    const bool is_storage = IsStructuredStorage(*bytes);
    if (is_storage && !IsWholeStorage(*bytes)) return Refuse("the document is cut off or damaged");
    // RTF may hold raw binary data, which would not pass for text.
    if (is_storage || HasSignature(*bytes) || bytes->starts_with("{\\rtf")) {
      return Document::Open({path}, password);
    }
  }
  if (const std::optional<std::string> text = DecodeText(*bytes)) {
    if (expected == Content::kPlainText) return OpenText(path, *text, false);
    if (expected == Content::kSeparatedValues) return OpenText(path, *text, true);
    if (expected == Content::kMarkup || IsMarkup(*text)) return Document::Open({path});
    if (expected == Content::kSpreadsheet && GuessSeparator(*text) == '\t') {
      return OpenText(path, *text, true);
    }
  }
  return Refuse("its contents are not what its extension says");
}

}  // namespace ravelo::office
