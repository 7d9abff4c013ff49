// The settings-editor module (ravelo/editors.h), which is loaded for each use.
#pragma once

#include <string>

#include "ui/set_list.h"

namespace ravelo {

bool IsSettingsUiPresent();

// These return true when the editor changed something. When the module does not load, they say so
// over `owner`. The set takes the item that the list's editor left selected.
bool EditList(const SetList& sets, BatchSetData& set, const ListKind& list, void* owner);
bool EditDocumentInfo(const BatchSetData& set, void* owner);
bool EditWordSettings(const BatchSetData& set, void* owner);

// True unless the module finds fault with the set's security item.
bool IsSecurityItemValid(const BatchSetData& set);

}  // namespace ravelo
