// The kinds of file that printing treats apart. They go by the extension, in any letter case.
#pragma once

#include <string_view>

namespace ravelo {

bool IsWordFile(std::u16string_view path);
bool IsExcelFile(std::u16string_view path);
bool IsTextFile(std::u16string_view path);
bool IsHtmlFile(std::u16string_view path);
bool IsPresentationFile(std::u16string_view path);
bool IsCadFile(std::u16string_view path);

}  // namespace ravelo
