// Taking paths apart. Nothing here touches the disk.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ravelo {

// "/in/a.b.docx" has the folder "/in/", the file name "a.b.docx", the title "a.b" and the extension
// ".docx". Each is empty where the path has none.
std::u16string GetFolder(std::u16string_view path);
std::u16string GetFileName(std::u16string_view path);
std::u16string GetFileTitleFromPath(std::u16string_view path);
std::u16string GetExtension(std::u16string_view path);

// Whether the path's extension is one of these, in any letter case.
bool HasExtension(std::u16string_view path, std::initializer_list<std::u16string_view> extensions);

// "/out/a.pdf" and 2 give "/out/a_2.pdf"; 0 gives the path itself.
std::u16string NumberedPath(std::u16string_view path, int number);

// The folder with exactly one final separator.
std::u16string WithFinalSeparator(std::u16string_view folder);

// The path as seen from the root, so that no program can take it for an option.
std::u16string AbsolutePath(std::u16string_view path);

}  // namespace ravelo
