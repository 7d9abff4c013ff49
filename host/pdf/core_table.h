// The host's PDF tables, over libqpdf. This is the only header that a host program includes.
#pragma once

#include "ravelo/host/core.h"

namespace ravelo::pdfhost {

// What BatchInitial takes.
const CoreTable* GetCoreTable();

}  // namespace ravelo::pdfhost
