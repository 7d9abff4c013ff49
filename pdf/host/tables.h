// The host's tables, as BatchInitial fetched them.
#pragma once

#include "ravelo/host/acro_support.h"
#include "ravelo/host/as_extra.h"
#include "ravelo/host/cos.h"
#include "ravelo/host/pd_model.h"
#include "ravelo/host/pd_sys_font.h"
#include "ravelo/host/pdf_edit.h"

namespace ravelo::host {

// Null before Bind, and for a table that the host does not offer. Written only while no job runs.
template <typename Table>
inline const Table* table = nullptr;

void Bind(const CoreTable& core);

}  // namespace ravelo::host
