/*
 * Turns a fixed table of file kinds into display lines, asking the caller's predicate about one
 * extension at a time. A kind with no accepted extension gives no line. The lines follow the
 * table's order, not that of the string numbers: 139 stands between 111 and 112.
 */
#include "ui/supported_formats.h"

#include <algorithm>

#include "environment/resource_modules.h"
#include "platform/list_files.h"

namespace ravelo {
namespace {

struct FormatGroup {
  int name;  // A string of the language module.
  // Separated by commas, each with its dot, because the patterns put only an asterisk before it.
  const char16_t* extensions;
};

constexpr FormatGroup kFormatGroups[] = {
    {100, u".pdf"},
    {101, u".dwg,.dwt"},
    {102, u".bmp,.rle,.dib"},
    {103, u".gif"},
    {104, u".html,.htm,.shtml"},
    {105, u".jpg,.jpeg,.jpe"},
    {106, u".jpf,.jpx,.jp2,.j2k,.j2c,.jpc"},
    {107, u".wmf,.emf,.amf"},
    {108, u".doc,.ppt,.xls,.rtf"},
    {109, u".docx,.pptx,.xlsx"},
    {110, u".mpp"},
    {111, u".vsd"},
    {139, u".cpy"},
    {112, u".pax"},
    {113, u".pcx"},
    {114, u".pcd"},
    {115, u".psd"},
    {116, u".png"},
    {117, u".ps,.eps"},
    {118, u".tga"},
    {119, u".txt,.text"},
    {120, u".tif,.tiff"},
    {121, u".tla"},
    {122, u".wbmp"},
    {123, u".wpd"},
    {124, u".xps"},
    {146, u".msg"},
    {147, u".eml"},
};

}  // namespace

std::vector<std::u16string> SupportedFormatLines(bool (*is_supported)(const char16_t* extension)) {
  std::vector<std::u16string> lines;
  if (!is_supported) return lines;
  for (const FormatGroup& group : kFormatGroups) {
    std::vector<std::u16string> extensions = SplitUniqueList(group.extensions);
    std::ranges::reverse(extensions);
    std::u16string patterns;
    for (const std::u16string& extension : extensions) {
      // A refused extension leaves no gap: without .jpeg, the group of string 105 ends in
      // (*.jpe,*.jpg).
      if (!is_supported(extension.c_str())) continue;
      // The comma depends on what was accepted so far, so a refused first extension leaves no
      // stray comma.
      patterns += (patterns.empty() ? u"*" : u",*") + extension;
    }
    if (!patterns.empty()) lines.push_back(LoadResString(group.name) + u'(' + patterns + u')');
  }
  return lines;
}

}  // namespace ravelo
