// The system's common dialogs. Any thread may call, and waits for the answer. Without a display
// nothing waits: a message goes to stderr, and a dialog counts as cancelled.
//
// The toolkit is loaded by the first of these calls. An owner is a QWidget of the host, or null.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravelo {

// Whether a window can be shown: the host has a QApplication, or an X server answers.
bool HasDisplay();

enum class MessageKind { kInformation, kError, kOkOrCancel, kYesOrNo };

struct MessageBox {
  std::u16string caption;
  std::u16string text;
  MessageKind kind = MessageKind::kInformation;
  void* owner = nullptr;
};

// True when the user answered OK or Yes.
bool ShowMessageBox(const MessageBox& box);

struct SaveDialog {
  std::u16string initial_path;
  std::u16string filter_name;
  std::u16string extension;  // Such as "pdf": the files listed, and added to any other name.
  bool confirm_overwrite = true;
  void* owner = nullptr;
};

// The path that the user chose, of a new file or an old one; empty when cancelled.
std::u16string ShowSaveDialog(const SaveDialog& dialog);

struct ChoiceDialog {
  std::u16string caption;
  std::u16string label;
  std::vector<std::u16string> choices;
  int current = 0;
  void* owner = nullptr;
};

// The index of the choice; nothing when cancelled.
std::optional<int> ShowChoiceDialog(const ChoiceDialog& dialog);

// Shows a Markdown file. Without a display, stderr is told where it is.
void ShowHelpPage(const std::u16string& path);

}  // namespace ravelo
