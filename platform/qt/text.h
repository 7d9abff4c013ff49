// Wide text is UTF-16, as Qt's is. QString::toStdU16String is the way back.
#pragma once

#include <QString>
#include <string_view>

namespace ravelo {

inline QString ToQString(std::u16string_view text) { return QStringView(text).toString(); }

}  // namespace ravelo
