#pragma once

#include "host/pdf/document.h"
#include "host/pdf/reading.h"

namespace ravelo::pdfhost {

// Gives a locked document what a first reading of its file found: its contents, if they opened, the
// access that this grants, and its security handler.
void Admit(Document& document, Reading reading);

}  // namespace ravelo::pdfhost
