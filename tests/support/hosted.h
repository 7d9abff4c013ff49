#pragma once

#include "pdf/host/tables.h"
#include "ravelo/pdf_host.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

// A sandbox for tests of the module's insides, which are bound to the host's real tables. Link
// ravelo_pdf_host.
class Hosted : public Sandbox {
 protected:
  Hosted() { host::Bind(*GetCoreTable()); }
};

}  // namespace ravelo::test
