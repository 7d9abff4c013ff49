/* For a host that has no PDF tables of its own: those of the `ravelo` command, which
 * libravelo_pdf_host.so implements over libqpdf. */
#pragma once

#include "ravelo/host/core.h"

/* What BatchInitial takes. */
RAVELO_API const CoreTable* GetCoreTable(void);
