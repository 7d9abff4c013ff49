// Automation classes and shell verbs. The registry names the helper (platform/helper.h) behind
// each:
//
//   HKCR\<class>\LocalServer                        the helper of a class
//   HKCR\<extension>                                the file type, which has
//   HKCR\<file type>\shell\<verb>\command           the helper of a verb
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/helper.h"

namespace ravelo {

bool HasAutomationClass(std::u16string_view class_name);

// Calls the member that the request names. See HelperCall::Finish for the rest.
std::optional<Answer> InvokeByName(std::u16string_view class_name, const Request& request,
                                   Duration timeout, int abandon = -1);

// The file type of an extension such as ".txt"; empty when it has none.
std::u16string GetFileType(std::u16string_view extension);

// Whether the extension's file type, or the application that the user chose for it, has the verb.
bool HasShellVerb(std::u16string_view extension, std::u16string_view verb);

// Hands the verb and the file to that verb's helper, whose answer is above 0 for success.
HelperCall ShellExecute(std::u16string_view verb, std::u16string_view file);

}  // namespace ravelo
