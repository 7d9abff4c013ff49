#include "ui/messages.h"

#include "environment/resource_modules.h"
#include "platform/last_error.h"
#include "ui/strings.h"

namespace ravelo {

bool ShowMessage(void* owner, std::u16string text, MessageKind kind) {
  return ShowMessageBox({LoadResString(kStringProductName), std::move(text), kind, owner});
}

void ShowFileProblem(void* owner, uint32_t code, std::u16string_view path) {
  ShowMessage(owner, GetSystemErrorText(code).append(path));
}

}  // namespace ravelo
