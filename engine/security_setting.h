// The item of the security list that a setting set names.
#pragma once

#include <optional>

#include "pdf/security/security_engine.h"
#include "ravelo/settings.h"

namespace ravelo {

// Nothing when the list has no such item, and for PDF/A, which forbids encryption.
std::optional<SecurityEngine> ReadSecuritySetting(const BatchSetData& set);

// Succeeds when the set has no item. Fails, with the last error set, when the document would be
// saved without the protection that the set asks for.
bool ApplySecurityFromIni(PDDoc document, const BatchSetData& set);

}  // namespace ravelo
