// The file types that the office helper prints.
#pragma once

#include <string>
#include <string_view>

namespace ravelo::office {

// What a file of a type is expected to hold.
enum class Content {
  kDocument,     // Any format that LibreOffice recognises.
  kSpreadsheet,  // The same, or the tab-separated text that many programs export as ".xls".
  kWebPage,      // The same, or HTML that does not begin like a page.
  kPlainText,
  kSeparatedValues,
};

// By the path's extension; kDocument for one that is not listed.
Content ExpectedContent(std::u16string_view path);

// The types whose application is installed, as ".DOC;.DOCX;" and so on.
std::string GetSupportFileTypes();

}  // namespace ravelo::office
