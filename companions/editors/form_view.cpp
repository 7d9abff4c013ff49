/*
 * Builds a tab for each page of a form and a row of widgets for each field, and keeps them in step
 * with one record. A change in a control comes back through Edit, which applies it to the record,
 * lets the field's follow function adjust other keys, and then hides or shows rows. ShowRecord has
 * to come before FindProblem and GoTo, which use the record without asking whether there is one.
 */
#include "companions/editors/form_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShortcut>
#include <algorithm>

#include "platform/qt/text.h"

namespace ravelo::editors {
namespace {

enum Column { kLabels, kControls };

constexpr int kMostLines = 25;

QLabel* MakeHint(Text text) {
  auto* hint = new QLabel(ToQString(text));
  hint->setForegroundRole(QPalette::PlaceholderText);
  return hint;
}

}  // namespace

FormView::FormView(const Form& form) : form_(form) {
  // Tabs are added in the order of the pages, so a tab's index is also its page's index in the
  // form. HideWhatDoesNotApply relies on that.
  for (const Page& page : form.pages) AddPage(page);
  // Room for the widest row and the longest page, so that the window keeps its size as rows come
  // and go. They are never all shown at once.
  const QSize all_rows = QTabWidget::sizeHint();
  // The size is measured before the rows are hidden, because a layout leaves hidden widgets out.
  // With a font 16 pixels high, the height stops at 25 * 16 = 400.
  size_ = {all_rows.width(), std::min(all_rows.height(), kMostLines * fontMetrics().height())};
  for (const Row& row : rows_) std::ranges::for_each(row.widgets, &QWidget::hide);

  // The tabs' own keys do not reach them from a drop list or from outside.
  new QShortcut(QKeySequence::NextChild, this, [this] { TurnPage(1); });
  // A step of count() - 1 goes back by one without a negative remainder: with 4 tabs, tab 0 leads
  // to (0 + 3) % 4 = 3.
  new QShortcut(QKeySequence::PreviousChild, this, [this] { TurnPage(count() - 1); });
}

// Hidden tabs are passed over, and the search ends when it is back at the current one. With tab 1
// of 3 hidden, a step of 1 from tab 0 ends at 2.
void FormView::TurnPage(int step) {
  int page = (currentIndex() + step) % count();
  while (page != currentIndex() && !isTabVisible(page)) page = (page + step) % count();
  setCurrentIndex(page);
}

void FormView::AddPage(const Page& page) {
  auto* sheet = new QWidget;
  auto* grid = new QGridLayout(sheet);
  if (!page.note.empty()) grid->addWidget(new QLabel(ToQString(page.note)), 0, kLabels, 1, -1);
  for (const Field& field : page.fields) AddRow(*grid, field);
  grid->setColumnStretch(kControls, 1);
  grid->setAlignment(Qt::AlignTop);
  addTab(sheet, ToQString(page.title));
}

void FormView::AddRow(QGridLayout& grid, const Field& field) {
  const Editing edit = [this, &field](const Change& change) { Edit(field, change); };
  const auto make = [&](const auto& kind) { return MakeControl(kind, field, edit); };
  // count() is already the index of this row's tab, because AddPage adds the tab after its rows
  // are made.
  Row row = {&field, count(), std::visit(make, field.kind)};
  QWidget* control = row.control.widget;
  row.widgets.push_back(control);

  const int line = grid.rowCount();
  grid.addWidget(control, line, kControls);
  if (!std::holds_alternative<Flag>(field.kind)) {
    auto* label = new QLabel(ToQString(field.label) + ':');
    label->setBuddy(control->focusProxy() ? control->focusProxy() : control);
    grid.addWidget(label, line, kLabels, row.control.is_tall ? Qt::AlignTop : Qt::Alignment());
    // The controls stay where they are when rows come and go.
    grid.setColumnMinimumWidth(
        kLabels, std::max(grid.columnMinimumWidth(kLabels), label->sizeHint().width()));
    row.widgets.push_back(label);
  }
  if (!field.hint.empty()) {
    grid.addWidget(row.widgets.emplace_back(MakeHint(field.hint)), line + 1, kControls);
  }
  rows_.push_back(std::move(row));
}

void FormView::ShowRecord(const Record& record) {
  record_ = record;
  FillControls();
  HideWhatDoesNotApply();
}

void FormView::Edit(const Field& field, const Change& change) {
  // Filling a control can make it report a change, which must not be taken for the user's.
  if (filling_ || !record_) return;
  // The old number has to be read before the change overwrites it, since follow needs it.
  const int before = record_->GetInt(field.key);
  change(*record_);
  if (field.follow) {
    field.follow(*record_, before);
    // follow may have altered any key, so all controls are filled again.
    FillControls();
  }
  HideWhatDoesNotApply();
}

void FormView::FillControls() {
  const QScopedValueRollback<bool> filling(filling_, true);
  for (const Row& row : rows_) row.control.show(*record_);
}

void FormView::HideWhatDoesNotApply() {
  // Hiding comes first, so that the window never has to hold the old rows and the new ones.
  for (const bool applies : {false, true}) {
    for (const Row& row : rows_) {
      if (row.field->AppliesTo(*record_) != applies) continue;
      for (QWidget* each : row.widgets) each->setVisible(applies);
    }
  }
  for (int page = 0; page < count(); ++page) {
    const std::span<const Field> fields = form_.pages[page].fields;
    const auto applies = [&](const Field& field) { return field.AppliesTo(*record_); };
    // A page without fields keeps its tab, as it may carry a note.
    setTabVisible(page, fields.empty() || std::ranges::any_of(fields, applies));
  }
}

std::optional<Problem> FormView::FindProblem() const {
  // The controls are asked first: what one could not store is not in the record, so the form's
  // rules would judge an older value.
  for (const Row& row : rows_) {
    if (!row.control.check || !row.field->AppliesTo(*record_)) continue;
    if (std::u16string text = row.control.check(); !text.empty()) {
      return Problem{row.field->key, std::move(text)};
    }
  }
  return editors::FindProblem(form_, *record_);
}

void FormView::GoToFirstField() {
  if (!rows_.empty()) GoTo(rows_.front().field->key);
}

void FormView::GoTo(const Key& key) {
  for (const Row& row : rows_) {
    // Fields with the same key name can apply to different records, so rows that do not apply are
    // passed over. The section is not compared.
    if (row.field->key.name != key.name || !row.field->AppliesTo(*record_)) continue;
    setCurrentIndex(row.page);
    row.control.widget->setFocus(Qt::TabFocusReason);
  }
}

}  // namespace ravelo::editors
