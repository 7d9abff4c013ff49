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
class ListDialog : public EditorDialog {
 public:
  ListDialog(const ListForm& form, EditedFile edited);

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

  const ListForm& form_;
  const IniFile original_;
  const IniFile defaults_;
  ItemList items_;

  QListWidget* list_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* delete_ = nullptr;
  QStackedWidget* form_or_advice_ = nullptr;
};

}  // namespace ravelo::editors
