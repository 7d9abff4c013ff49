/*
 * Lets the user pick, add, rename, delete and restore items of a list file, and edit the picked
 * one in a form. Changes go straight to the file in memory, while a copy made at the start tells
 * which items were touched. After a change to the list itself, FillList rebuilds the lines from
 * the file and ShowPicked then brings the form and the buttons in line. Finish checks the items
 * and records the choice.
 */
#include "companions/editors/list_dialog.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

#include "platform/list_files.h"
#include "platform/qt/line_edit.h"
#include "platform/qt/text.h"
#include "platform/text.h"

namespace ravelo::editors {
namespace {

constexpr Key kSelection = {u"CurrentSelection", {}, u"General"};
// A title that is longer already raises this limit for its own rename.
constexpr int kLongestTitle = 64;

// The values are the indexes of the stacked widget's pages, so MakeBody has to insert them in this
// order.
enum Side { kAdvice, kForm };

void AddLine(QListWidget& list, const Item& item, bool is_cut_off = false) {
  auto* line = new QListWidgetItem(ToQString(item.title), &list);
  // The number identifies the line, as its text may carry an addition and is no reliable title.
  // The line for no item has 0, which NumberOf also returns when there is no line.
  line->setData(Qt::UserRole, item.number);
  if (is_cut_off) line->setText(line->text() + " (cut off)");
}

int NumberOf(const QListWidgetItem* line) { return line ? line->data(Qt::UserRole).toInt() : 0; }

}  // namespace

ListDialog::ListDialog(const ListForm& form, EditedFile edited, int32_t* pick)
    : EditorDialog(form.item, std::move(edited)),
      form_(form),
      pick_(pick),
      original_(file().ini),
      defaults_(IniFile::Load(file().defaults_path)),
      items_(file().ini, form) {
  // MakeBody creates the widgets that FillList and ShowPicked use, so it has to run first.
  LayOut(MakeBody());
  FillList(pick ? *pick : Record(file().ini).GetInt(kSelection));
  list_->setFocus();
}

// Compares the section's lines with the copy, so an item that is changed and then set back to the
// same lines counts as untouched again. An added item differs from the copy as soon as it has
// lines.
bool ListDialog::IsUntouched(int number) const {
  const std::u16string section = ItemSection(number);
  return file().ini.SectionLines(section) == original_.SectionLines(section);
}

QWidget* ListDialog::MakeBody() {
  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins({});

  list_ = new QListWidget;
  // As wide as the buttons below it.
  list_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(list_, &QListWidget::currentRowChanged, this, &ListDialog::ShowPicked);
  auto* label = new QLabel("&Item to use:");
  label->setBuddy(list_);
  grid->addWidget(label, 0, 0, 1, 2);
  grid->addWidget(list_, 1, 0, 1, 2);

  const auto add_button = [&](const char* text, int row, int column, void (ListDialog::*act)()) {
    auto* button = new QPushButton(text);
    connect(button, &QPushButton::clicked, this, act);
    grid->addWidget(button, row, column);
    return button;
  };
  add_button("&New…", 2, 0, &ListDialog::AddItem);
  // These two buttons are kept because ShowPicked switches them with the picked line.
  rename_ = add_button("&Rename…", 2, 1, &ListDialog::RenameItem);
  delete_ = add_button("&Delete", 3, 0, &ListDialog::DeleteItem);
  QPushButton* restore = add_button("Defa&ults", 3, 1, &ListDialog::RestoreDefaults);
  restore->setEnabled(!ListItems(defaults_).empty());

  auto* advice = new QLabel("Pick an item, or make a new one.");
  advice->setAlignment(Qt::AlignCenter);
  form_or_advice_ = new QStackedWidget;
  form_or_advice_->insertWidget(kAdvice, advice);
  form_or_advice_->insertWidget(kForm, &view());
  grid->addWidget(form_or_advice_, 0, 2, -1, 1);
  grid->setColumnStretch(2, 1);
  return body;
}

int ListDialog::Picked() const { return NumberOf(list_->currentItem()); }

// Falls back to the first line when no item has the number `pick`. Deleting relies on that by
// passing 0, which leads to the line for no item or, in a list without one, to the first item.
void ListDialog::FillList(int pick) {
  {
    // Without this, each change of the current row would run ShowPicked on a half-filled list. It
    // runs once at the end instead.
    const QSignalBlocker unfinished(list_);
    list_->clear();
    if (!form_.no_item.empty()) AddLine(*list_, {0, u'(' + std::u16string(form_.no_item) + u')'});
    list_->setCurrentRow(0);
    for (const Item& item : ListItems(file().ini)) {
      AddLine(*list_, item, IsCutOffItem(original_, item.number) && IsUntouched(item.number));
      // In a list without a line for no item, the list is still empty at setCurrentRow(0), so
      // nothing is current and the first item is taken until a match turns up.
      if (item.number == pick || !list_->currentItem()) list_->setCurrentRow(list_->count() - 1);
    }
  }
  ShowPicked();
}

void ListDialog::ShowPicked() {
  const int number = Picked();
  if (number != 0) view().ShowRecord(items_.RecordOf(number));
  form_or_advice_->setCurrentIndex(number != 0 ? kForm : kAdvice);
  rename_->setEnabled(number != 0);
  // One line stays: the one for no item, or the last item of a list that a set cannot do without.
  delete_->setEnabled(number != 0 && list_->count() > 1);
}

// Asks until the title is acceptable or the user cancels, which gives nullopt. The same dialog is
// shown again, so what was typed stays for correction. Number 0 asks for a new item and starts
// with an empty box.
std::optional<std::u16string> ListDialog::AskForTitle(const QString& caption, int number) {
  QInputDialog question(this);
  question.setWindowTitle(caption);
  question.setLabelText("&Name:");
  question.setTextValue(number != 0 ? ToQString(ItemTitle(file().ini, number)) : QString());
  auto& box = *question.findChild<QLineEdit*>();
  // A title of 80 characters gets a limit of 80 rather than 64, so that opening the dialog does
  // not cut it.
  KeepToOneLine(box, std::max<int>(kLongestTitle, static_cast<int>(box.text().size())));
  while (question.exec() == QDialog::Accepted) {
    const std::u16string title(Trim(question.textValue().toStdU16String()));
    const std::u16string complaint = items_.CheckTitle(number, title);
    if (complaint.empty()) return title;
    Tell(complaint);
  }
  return std::nullopt;
}

void ListDialog::AddItem() {
  const auto title = AskForTitle("New Item", 0);
  if (!title) return;
  FillList(items_.Add(*title));
  view().GoToFirstField();
}

void ListDialog::RenameItem() {
  const auto title = AskForTitle("Rename Item", Picked());
  if (!title) return;
  items_.Rename(Picked(), *title);
  // The number outlasts the rename, so it finds the same item in the rebuilt list.
  FillList(Picked());
}

void ListDialog::DeleteItem() {
  if (!Ask(FormatText(u"Delete \"%s\"? Every setting set that uses it will do without.",
                      {ItemTitle(file().ini, Picked())}))) {
    return;
  }
  items_.Delete(Picked());
  FillList(0);
}

void ListDialog::RestoreDefaults() {
  if (!Ask(u"Bring back the default items as they were at first? Your own items stay.")) return;
  items_.RestoreDefaults(defaults_);
  FillList(Picked());
}

// Returning a problem keeps to the first one found, and FillList picks its item beforehand so that
// the form shows the item the message is about.
std::optional<Problem> ListDialog::Finish() {
  // A faulty item that the user neither touched nor picked is not the user's business now.
  for (const Item& item : ListItems(file().ini)) {
    const bool untouched = IsUntouched(item.number);
    if (untouched && item.number != Picked()) continue;
    // Any change to the item lifts this, since it is then no longer untouched.
    if (untouched && IsCutOffItem(original_, item.number)) {
      FillList(item.number);
      return Problem{form_.item.pages.front().fields.front().key,
                     u"The file was cut off within this item, so what it holds may not be what "
                     u"was saved. Check every setting and change one, or pick another item."};
    }
    if (auto problem = FindProblem(form_.item, items_.RecordOf(item.number))) {
      FillList(item.number);
      return problem;
    }
  }
  if (pick_) {
    *pick_ = Picked();
    // Storing the selection would itself alter the file, so a list that was opened just to pick
    // from is left as it was.
    if (IsUnchanged()) return std::nullopt;
  }
  Record(file().ini).SetNumber(kSelection, Picked());
  // An item reads as cut off only while it is the file's last, so what was added after it goes
  // before.
  for (const Item& item : ListItems(file().ini)) {
    // The loop runs over a list made beforehand, so moving a section does not disturb it. Numbers
    // stay the same, as only the order in the file changes.
    if (IsCutOffItem(original_, item.number) && IsUntouched(item.number)) {
      file().ini.MoveSectionToEnd(ItemSection(item.number));
    }
  }
  return std::nullopt;
}

}  // namespace ravelo::editors
