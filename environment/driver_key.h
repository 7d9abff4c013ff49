// The registry key in which the printer driver names its settings files.
#pragma once

namespace ravelo {

constexpr char16_t kDriverKey[] = u"HKCU\\Software\\Tavrin\\PDF\\PDF Driver";

}  // namespace ravelo
