// What the toolkit's side of platform/dialogs.h exports, as "kDialogTable".
#pragma once

#include "platform/dialogs.h"

namespace ravelo {

struct DialogTable {
  bool (*has_display)();
  // Nothing when the box could not be shown.
  std::optional<bool> (*show_message)(const MessageBox&);
  std::u16string (*show_save)(const SaveDialog&);
  std::optional<int> (*show_choice)(const ChoiceDialog&);
  bool (*show_help)(const std::u16string& path);
};

}  // namespace ravelo
