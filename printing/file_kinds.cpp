#include "printing/file_kinds.h"

#include "platform/paths.h"

namespace ravelo {

bool IsWordFile(std::u16string_view path) {
  return HasExtension(path, {u".doc", u".rtf", u".docx", u".docm"});
}

bool IsExcelFile(std::u16string_view path) {
  return HasExtension(path, {u".xls", u".xlsx", u".xlsm", u".csv"});
}

bool IsTextFile(std::u16string_view path) {
  return HasExtension(path, {u".txt", u".ini", u".log"});
}

bool IsHtmlFile(std::u16string_view path) {
  return HasExtension(path, {u".html", u".htm", u".plg", u".shtm", u".shtml"});
}

bool IsPresentationFile(std::u16string_view path) {
  return HasExtension(path, {u".ppt", u".pptx", u".pot", u".potx", u".pptm", u".potm"});
}

bool IsCadFile(std::u16string_view path) {
  return HasExtension(path, {u".dwg", u".dwt", u".dws", u".dxf"});
}

}  // namespace ravelo
