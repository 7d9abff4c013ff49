#pragma once

#include <optional>
#include <string>

#include "companions/editors/editor_dialog.h"
#include "companions/editors/item_list.h"

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace ravelo::editors {

// The editor of a list file: the items on the left, and the form of the picked one on the right.
// An item that the file was cut off in is shown so, and can be picked only once it was changed.
class ListDialog : public EditorDialog {
 public:
  // With `pick`, that item is shown first, and the picked one goes back there on OK; without, the
  // list's "CurrentSelection" holds both.
  ListDialog(const ListForm& form, EditedFile edited, int32_t* pick = nullptr);

 private:
  std::optional<Problem> Finish() override;

  QWidget* MakeBody();
  // The picked item's number; 0 for none.
  int Picked() const;
  void FillList(int pick);
  void ShowPicked();

  std::optional<std::u16string> AskForTitle(const QString& caption, int number);
  void AddItem();
  void RenameItem();
  void DeleteItem();
  void RestoreDefaults();

  // Whether the item's lines are as the file was read.
  bool IsUntouched(int number) const;

  const ListForm& form_;
  int32_t* pick_;
  const IniFile original_;
  const IniFile defaults_;
  ItemList items_;

  QListWidget* list_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* delete_ = nullptr;
  QStackedWidget* form_or_advice_ = nullptr;
};

}  // namespace ravelo::editors
