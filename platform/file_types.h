// The kinds of source that need no application, by extension. The module decides by these lists and
// the command shows them. The print component tells its own in the same form.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace ravelo {

inline constexpr std::u16string_view kPdfTypes = u".PDF;.CPY;";
inline constexpr std::u16string_view kImageTypes =
    u".BMP;.EMF;.GIF;.JPG;.JPEG;.JP2;.JPX;.JPF;.J2C;.J2K;.PCD;.PCX;.PNG;.PSD;.TGA;.TAG;.TIFF;.TIF;"
    u".WMF;.WBMP;";
// Pellix converts these.
inline constexpr std::u16string_view kDirectTypes = u".PS;.EPS;.XPS;.OXPS;.MSG;.EML;";

// `extension` has its dot, and any letter case.
inline bool ListsType(std::u16string_view types, std::u16string_view extension) {
  return extension.starts_with(u'.') && types.find(ToUpper(extension) + u';') != types.npos;
}

}  // namespace ravelo
