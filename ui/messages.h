// Message boxes under the product's name. An owner is a QWidget or null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace ravelo {

// True when the user answered OK or Yes.
bool ShowMessage(void* owner, std::u16string text, MessageKind kind = MessageKind::kInformation);

// Shows the system's text for the code, followed by the path.
void ShowFileProblem(void* owner, uint32_t code, std::u16string_view path);
// The same for the last error, followed by its reason in words where it has one.
void ShowLastFileProblem(void* owner, std::u16string_view path);

}  // namespace ravelo
