// Drives the real windows, off the screen, as the host that owns the QApplication.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <functional>
#include <string>

#include "tests/support/sandbox.h"

namespace ravelo::test {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 9;

class WindowTest : public Sandbox {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Runs the step in the next window that opens, which the step must close.
  void WhenShown(std::function<void()> step);
  // Answers the next message box, which must hold the text.
  void ExpectMessage(const std::string& text, QMessageBox::StandardButton answer = QMessageBox::Ok);

  static QWidget* TopWindow();

  // A control of the top window.
  template <typename Control = QWidget>
  static Control& Item(int id) {
    auto* control = TopWindow()->findChild<Control*>("id" + QString::number(id));
    if (!control) qFatal("there is no control %d", id);
    return *control;
  }

  static void Click(int id);
  // Picks an entry of a drop list as a user does.
  static void Choose(int id, const QString& entry);
  static std::string Chosen(int id);
  static void Press(Qt::Key key);
  static void Type(const QString& text);
  static std::vector<int> EnabledOf(const std::vector<int>& ids);

 private:
  void RunWhenShown(QWidget* earlier, std::function<void()> step);

  QApplication application_;
  int waiting_steps_ = 0;
};

}  // namespace ravelo::test
