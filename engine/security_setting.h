// The item of the security list that a setting set names.
#pragma once

#include <optional>
#include <string>

#include "engine/batch_job.h"
#include "pdf/security/security_engine.h"
#include "ravelo/settings.h"

namespace ravelo {

// Nothing when the list has no such item, and for PDF/A, which forbids encryption.
std::optional<SecurityEngine> ReadSecuritySetting(const BatchSetData& set);

// Succeeds when the job's set has no item; one that its list no longer has is reported. Fails, with
// the last error set, when the item could not be applied.
bool ApplySecurityFromIni(const CBatchJob& job, PDDoc document, const std::u16string& destination);

}  // namespace ravelo
