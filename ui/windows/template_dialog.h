#pragma once

#include <QDialog>
#include <QString>

namespace ravelo {

// A string of the language module.
QString ResString(int id);

// A dialog that is laid out by a template of the language module: a Designer form in which the
// control with the id 1013 is named "id1013".
class TemplateDialog : public QDialog {
 public:
  // Shows the dialog until it is closed; true after OK. Without its template it is not shown.
  virtual bool DoModal();

  bool has_template() const { return has_template_; }

 protected:
  enum : int { kOkButton = 1, kCancelButton = 2, kHelpButton = 9 };

  TemplateDialog(int template_id, QWidget* parent);

  virtual void OnInitDialog() {}
  virtual void OnOK() { accept(); }

  // Where a template lacks the control, a hidden one stands in.
  template <typename Control = QWidget>
  Control* Item(int id) {
    for (QWidget* widget : findChildren<QWidget*>(ItemName(id))) {
      if (auto* control = dynamic_cast<Control*>(widget)) return control;
    }
    auto* control = new Control(&missing_controls_);
    control->setObjectName(ItemName(id));
    return control;
  }

  void Enable(std::initializer_list<int> ids, bool enabled);
  void OnClick(int id, std::function<void()> handler);
  bool IsChecked(int id);
  void SetChecked(int id, bool checked);

 private:
  static QString ItemName(int id) { return "id" + QString::number(id); }

  QWidget missing_controls_{this};
  bool has_template_ = false;
};

}  // namespace ravelo
