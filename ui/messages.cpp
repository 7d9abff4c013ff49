/*
 * Composes message texts from system error texts, paths and the last error, and shows them in
 * boxes titled with the product's name.
 */
#include "ui/messages.h"

#include "environment/resource_modules.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ui/strings.h"

namespace ravelo {

bool ShowMessage(void* owner, std::u16string text, MessageKind kind) {
  return ShowMessageBox({LoadResString(kStringProductName), std::move(text), kind, owner});
}

void ShowFileProblem(void* owner, uint32_t code, std::u16string_view path) {
  ShowMessage(owner, GetSystemErrorText(code).append(path));
}

void ShowLastFileProblem(void* owner, std::u16string_view path) {
  const Error& error = LastError();
  std::u16string text = GetSystemErrorText(error.code).append(path);
  // The detail is kept as UTF-8, so it is converted before it joins the UTF-16 text.
  if (!error.detail.empty()) text.append(u": ").append(Utf8ToWide(error.detail));
  ShowMessage(owner, std::move(text));
}

}  // namespace ravelo
