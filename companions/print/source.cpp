#include "companions/print/source.h"

#include <fmt/core.h>
#include <glib.h>

#include <algorithm>

#include "companions/print/containers.h"
#include "companions/print/document_types.h"
#include "companions/print/glib_text.h"
#include "companions/print/plain_text.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo::office {
namespace {

std::optional<Document> Refuse(std::string_view reason) {
  SetLastError(kGeneralFailure, reason);
  return std::nullopt;
}

char GuessSeparator(std::string_view text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  constexpr char kSeparators[] = {',', ';', '\t'};
  return *std::ranges::max_element(
      kSeparators, {}, [&](char separator) { return std::ranges::count(line, separator); });
}

// LibreOffice guesses encodings badly, so it gets a UTF-8 copy. The copy has the same title, which
// a spreadsheet shows in its page header, and an extension by which the profile picks the filter.
std::optional<Document> OpenCopy(const std::u16string& path, const char16_t* extension,
                                 const std::string& text, const std::string& filter_options = {}) {
  constexpr size_t kLongestTitle = 200;
  // In a name that is not UTF-8, the suite does not find the extension.
  const GlibText title(g_utf8_make_valid(WideToUtf8(GetFileTitleFromPath(path)).c_str(), -1));
  const ScopedPath copy(WorkFolder() + Utf8ToWide(CutText(title.get(), kLongestTitle)) + extension);
  if (!WriteFile(copy.path(), std::string(kUtf8Mark) + text)) return std::nullopt;
  return Document::Open({copy.path(), filter_options});
}

// Every column is taken as text. Otherwise "007" would be printed as 7 and "1/2" as a date, a long
// number would lose its last digits, and formulas would run.
std::optional<Document> OpenTable(const std::u16string& path, const std::string& text) {
  constexpr int kUtf8FilterCode = 76;
  constexpr int kTextFormat = 2;
  constexpr int kMostColumns = 1024;
  std::string formats;
  for (int column = 1; column <= kMostColumns; ++column) {
    formats += fmt::format("{}/{}/", column, kTextFormat);
  }
  formats.pop_back();
  return OpenCopy(
      path, u".ravelo-table", text,
      fmt::format("{:d},{:d},{},1,{}", GuessSeparator(text), '"', kUtf8FilterCode, formats));
}

// The copy is told where it came from, so that it finds its pictures.
std::optional<Document> OpenFragment(const std::u16string& path, const std::string& text) {
  return OpenCopy(path, u".html",
                  fmt::format(R"(<html><head><base href="{}"></head>{})", FileUrl(path), text));
}

}  // namespace

std::optional<Document> OpenSource(const std::u16string& path, const std::string& password) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  const Content expected = ExpectedContent(path);

  if (expected == Content::kPlainText || expected == Content::kSeparatedValues) {
    const std::optional<std::string> text = DecodeText(*bytes);
    if (!text) return Refuse("the file holds no text");
    return expected == Content::kPlainText ? OpenCopy(path, u".ravelo-text", *text)
                                           : OpenTable(path, *text);
  }
  switch (CheckContainer(*bytes)) {
    case ContainerState::kWhole:
      break;
    // LibreOffice would print what is left of it, or a blank page, without a word.
    case ContainerState::kDamaged:
      return Refuse("the document is cut off or damaged");
    case ContainerState::kTooLarge:
      return Refuse("the document is too large when unpacked");
  }

  std::optional<Document> document = Document::Open({path}, password);
  if (document || expected == Content::kDocument) return document;
  const std::optional<std::string> text = DecodeText(*bytes);
  if (!text) return std::nullopt;
  if (expected == Content::kWebPage) return OpenFragment(path, *text);
  return GuessSeparator(*text) == '\t' ? OpenTable(path, *text) : std::nullopt;
}

}  // namespace ravelo::office
