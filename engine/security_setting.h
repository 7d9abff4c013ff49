// The item of the security list that a setting set names.
#pragma once

#include <optional>
#include <string>

#include "engine/batch_job.h"
#include "pdf/security/security_engine.h"
#include "ravelo/settings.h"

namespace ravelo {

// A set asks for protection when it names a security item, unless it is for one of the PDF/A
// levels, which forbid encryption; a set that its loader found damaged may have asked, so it counts
// as asking. A result of such a set is never delivered without it.
bool AsksForProtection(const BatchSetData& set);

// The item that the set asks for. Nothing, with the last error saying why, when the set asks for
// none, is damaged, or when its item cannot be had whole: the list is missing, unreadable or cut
// off, or the item is gone, names no level or one that the engine does not know, has a password
// with a NUL in it or one that its level cannot hold whole, or has neither a password nor a
// restriction, which would protect nothing.
//
// An item with restrictions and without either password gets a random owner password, which nobody
// learns, so that its restrictions bind.
std::optional<SecurityEngine> ReadSecuritySetting(const BatchSetData& set);

// False, with the last error saying why, when the set asks for protection that cannot be had.
bool CanProtectAsAsked(const BatchSetData& set);

// Protects the document as the job's set asks, when it asks. Fails, with the last error set, when
// the protection cannot be had or applied.
bool ApplySecurityFromIni(const CBatchJob& job, PDDoc document);

}  // namespace ravelo
