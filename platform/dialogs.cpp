#include "platform/dialogs.h"

#include <cstdio>

#include "platform/dialog_table.h"
#include "platform/folders.h"
#include "platform/module.h"
#include "platform/text.h"

namespace ravelo {
namespace {

// Null when the module, or the toolkit that it needs, is not installed.
const DialogTable* Dialogs() {
  static const Module module = Module::Load(InstallFolder() + u"ravelo_dialogs.so");
  return module.Find<const DialogTable>("kDialogTable");
}

}  // namespace

bool HasDisplay() { return Dialogs() && Dialogs()->has_display(); }

bool ShowMessageBox(const MessageBox& box) {
  const auto answer = Dialogs() ? Dialogs()->show_message(box) : std::nullopt;
  if (!answer) {
    const std::u16string prefix = box.caption.empty() ? u"" : box.caption + u": ";
    std::fputs((Printable(WideToUtf8(prefix + box.text)) + '\n').c_str(), stderr);
  }
  return answer.value_or(false);
}

std::u16string ShowSaveDialog(const SaveDialog& dialog) {
  return Dialogs() ? Dialogs()->show_save(dialog) : u"";
}

std::optional<int> ShowChoiceDialog(const ChoiceDialog& dialog) {
  return Dialogs() ? Dialogs()->show_choice(dialog) : std::nullopt;
}

void ShowHelpPage(const std::u16string& path) {
  if (!Dialogs() || !Dialogs()->show_help(path)) ShowMessageBox({.text = u"Help is in " + path});
}

}  // namespace ravelo
