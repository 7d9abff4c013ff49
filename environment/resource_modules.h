// The language module (strings, dialog templates) and the skin module (pictures). Either may be
// missing; everything in it is then empty.
#pragma once

#include <string>

#include "platform/resources.h"

namespace ravelo {

ResourceModule GetResourceModule();
ResourceModule GetSkinModule();
void ReleaseResourceModules();

// Sets the last error to name those that are missing or damaged, or to 0 when neither is.
void CheckResourceModules();

// A string of the language module. Those that take arguments are formats for FormatText.
std::u16string LoadResString(int id);

}  // namespace ravelo
