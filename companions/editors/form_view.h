#pragma once

#include <QTabWidget>
#include <optional>
#include <vector>

#include "companions/editors/control.h"
#include "companions/editors/form.h"

class QGridLayout;

namespace ravelo::editors {

// Shows the fields of a form that apply to a record, a tab for each page. What the user changes
// goes into the record at once.
class FormView : public QTabWidget {
 public:
  explicit FormView(const Form& form);

  QSize sizeHint() const override { return size_; }

  void ShowRecord(const Record& record);

  // Also finds what a control holds and could not put into the record.
  std::optional<Problem> FindProblem() const;

  // Turns to the field of that key and gives it the focus.
  void GoTo(const Key& key);
  void GoToFirstField();

 private:
  struct Row {
    const Field* field;
    int page;
    Control control;
    std::vector<QWidget*> widgets;  // The control's, with its label and hint.
  };

  void TurnPage(int step);
  void AddPage(const Page& page);
  void AddRow(QGridLayout& grid, const Field& field);
  void Edit(const Field& field, const Change& change);
  void FillControls();
  void HideWhatDoesNotApply();

  const Form& form_;
  QSize size_;
  std::vector<Row> rows_;
  std::optional<Record> record_;
  bool filling_ = false;
};

}  // namespace ravelo::editors
