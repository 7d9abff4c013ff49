// The list of sets: selecting, renaming, adding, deleting and restoring.

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>

#include "environment/resource_modules.h"
#include "platform/last_error.h"
#include "platform/qt/line_edit.h"
#include "platform/qt/text.h"
#include "platform/text.h"
#include "ui/messages.h"
#include "ui/strings.h"
#include "ui/windows/controls.h"
#include "ui/windows/setting_dialog.h"
#include "ui/windows/setting_prompts.h"

namespace ravelo {
namespace {

bool Confirm(QWidget* owner, int caption, std::u16string text) {
  return ShowMessageBox({LoadResString(caption), std::move(text), MessageKind::kOkOrCancel, owner});
}

}  // namespace

void CSettingDlg::InitSetList() {
  auto* list = Item<CTipListBox>(kSetList);
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row == selected_) return;
    selected_ = row;
    ShowSet();
  });
  connect(list, &QListWidget::itemDoubleClicked, this, &CSettingDlg::BeginRename);
  connect(new QShortcut(Qt::Key_F2, this), &QShortcut::activated, this, &CSettingDlg::BeginRename);

  auto* edit = Item<QLineEdit>(kRenameEdit);
  // As a child of the viewport the edit shares the coordinates of the list's lines and is clipped
  // to the list. Item still finds it, as its search goes through all descendants.
  edit->setParent(list->viewport());
  edit->hide();
  edit->installEventFilter(this);

  OnClick(kNewButton, [this] { OnNewSet(); });
  OnClick(kDeleteButton, [this] { OnDeleteSet(); });
  OnClick(kRestoreButton, [this] { OnRestoreDefaults(); });
}

void CSettingDlg::RefreshSetList() {
  auto* list = Item<CTipListBox>(kSetList);
  // A refused name may have opened the edit again, over a line that is about to go.
  renaming_ = false;
  // With renaming_ already false, the loss of focus that hiding can cause passes by EndRename,
  // which would otherwise judge the name against a list about to be rebuilt.
  Item(kRenameEdit)->hide();

  // Clearing moves the current row; unblocked, that could change selected_ through the handler.
  // ShowSet is called outright below because the handler stays silent.
  const QSignalBlocker quiet(list);
  list->clear();
  for (int index = 0; index < sets_.count(); ++index) list->addItem(ListLine(index));
  // The last set cannot be deleted, so OnDeleteSet leaves at least one to select.
  Enable({kDeleteButton}, sets_.count() > 1);
  if (!HasSelection()) return DisableSetControls();
  list->setCurrentRow(selected_);
  ShowSet();
}

QString CSettingDlg::ListLine(int index) const {
  const std::u16string title = sets_.GetSetTitle(index);
  return ToQString(
      sets_.GetSet(index)->Damaged ? FormatText(LoadResString(kStringDamagedSet), {title}) : title);
}

void CSettingDlg::DisableSetControls() { Enable({kSetControls, kOkButton}, false); }

void CSettingDlg::BeginRename() {
  if (!HasSelection() || renaming_ || !MayChangeSet()) return;
  auto* list = Item<CTipListBox>(kSetList);
  list->scrollToItem(list->item(selected_));
  list->horizontalScrollBar()->setValue(0);
  // Measured after scrolling, because the rectangle is relative to the visible part of the list.
  const QRect line = list->visualItemRect(list->item(selected_));

  auto* edit = Item<QLineEdit>(kRenameEdit);
  edit->setGeometry(0, line.top(), list->viewport()->width(), line.height());
  // A title of 70 characters lifts the limit from 64 to 70, so opening the edit does not cut a
  // longer name that is already stored.
  KeepToOneLine(*edit,
                std::max(kLongestSetName, static_cast<int>(sets_.GetSetTitle(selected_).size())));
  edit->setText(ToQString(sets_.GetSetTitle(selected_)));
  edit->show();
  edit->setFocus();
  edit->selectAll();
  renaming_ = true;
}

void CSettingDlg::EndRename() {
  // Cleared first because moving the focus and hiding the edit can send FocusOut, which leads back
  // here; the second call then ends at once. It also lets OnOK call this with no rename open.
  if (!std::exchange(renaming_, false)) return;
  auto* list = Item<CTipListBox>(kSetList);
  auto* edit = Item<QLineEdit>(kRenameEdit);
  if (edit->hasFocus()) list->setFocus();
  edit->hide();

  QListWidgetItem* line = list->item(selected_);
  const QString name = edit->text().trimmed();
  // An unchanged name leaves before the duplicate check, which would find the set's own title.
  // Escape relies on this: it puts the old title back and then ends the rename as usual.
  if (name == ToQString(Trim(sets_.GetSetTitle(selected_)))) return;
  if (name.isEmpty() || sets_.HasTitle(name.toStdU16String())) {
    // The focus is on its way elsewhere, and can be had back only when it has arrived.
    const auto try_again = [this, list, row = selected_] {
      // If a click has moved on from row 1 to row 3, this selects 1 again, and the handler sets
      // selected_ to match before BeginRename reads it.
      list->setCurrentRow(row);
      BeginRename();
    };
    QMetaObject::invokeMethod(this, try_again, Qt::QueuedConnection);
    return;
  }
  CopyToField(SelectedSet().Title, name.toStdU16String());
  line->setText(ListLine(selected_));
}

bool CSettingDlg::eventFilter(QObject* watched, QEvent* event) {
  if (!renaming_ || watched != Item(kRenameEdit)) return MainDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    // The edit's own context menu takes the focus as a popup and must not end the rename.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) EndRename();
  } else if (event->type() == QEvent::KeyPress) {
    // None of these may reach the dialog or the list beneath.
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Escape:
        Item<QLineEdit>(kRenameEdit)->setText(ToQString(sets_.GetSetTitle(selected_)));
        [[fallthrough]];
      case Qt::Key_Return:
      case Qt::Key_Enter:
        EndRename();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        return true;
    }
  }
  return false;
}

void CSettingDlg::OnNewSet() {
  CNewSettingDlg prompt(sets_, this);
  if (!prompt.DoModal()) return;
  sets_.AddSet(prompt.name());
  selected_ = sets_.count() - 1;
  RefreshSetList();
}

void CSettingDlg::OnDeleteSet() {
  const std::u16string question =
      FormatText(LoadResString(kStringConfirmDeleteSet), {sets_.GetSetTitle(selected_)});
  if (!Confirm(this, kStringDeleteSetCaption, question)) return;
  sets_.DeleteSet(selected_);
  // Deleting index 2 moves the selection to 1, while deleting 0 leaves it at 0, on the set that
  // followed.
  if (selected_ > 0) --selected_;
  RefreshSetList();
}

void CSettingDlg::OnRestoreDefaults() {
  if (!Confirm(this, kStringRestoreCaption, LoadResString(kStringConfirmRestore))) return;
  if (!sets_.RestoreDefaults() || !sets_.LoadSets()) {
    ShowLastFileProblem(this, sets_.ini());
    return;
  }
  selected_ = 0;
  RefreshSetList();
}

}  // namespace ravelo
