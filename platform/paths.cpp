#include "platform/paths.h"

#include <algorithm>
#include <filesystem>

#include "platform/text.h"

namespace ravelo {

std::u16string GetFolder(std::u16string_view path) {
  return std::u16string(path.substr(0, path.rfind(u'/') + 1));
}

std::u16string GetFileName(std::u16string_view path) {
  return std::u16string(path.substr(path.rfind(u'/') + 1));
}

std::u16string GetFileTitleFromPath(std::u16string_view path) {
  const std::u16string name = GetFileName(path);
  return name.substr(0, name.rfind(u'.'));
}

std::u16string GetExtension(std::u16string_view path) {
  const std::u16string name = GetFileName(path);
  return name.substr(std::min(name.rfind(u'.'), name.size()));
}

bool HasExtension(std::u16string_view path, std::initializer_list<std::u16string_view> extensions) {
  const std::u16string own = GetExtension(path);
  return std::ranges::any_of(extensions, [&](auto other) { return EqualsIgnoreCase(own, other); });
}

std::u16string NumberedPath(std::u16string_view path, int number) {
  if (number == 0) return std::u16string(path);
  return GetFolder(path) + GetFileTitleFromPath(path) + u'_' + IntToWString(number) +
         GetExtension(path);
}

std::u16string WithFinalSeparator(std::u16string_view folder) {
  return std::u16string(folder.substr(0, folder.find_last_not_of(u'/') + 1)) + u'/';
}

std::u16string AbsolutePath(std::u16string_view path) {
  std::error_code no_current_folder;
  return Utf8ToWide(std::filesystem::absolute(WideToUtf8(path), no_current_folder).native());
}

}  // namespace ravelo
