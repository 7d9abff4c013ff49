#pragma once

#include "host/pdf/core_table.h"
#include "pdf/host/tables.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

// A sandbox for tests of the module's insides, which are bound to the host's real tables. Link
// ravelo_pdf_host.
class Hosted : public Sandbox {
 protected:
  Hosted() { host::Bind(*pdfhost::GetCoreTable()); }
};

}  // namespace ravelo::test
