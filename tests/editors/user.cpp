/*
 * Plays a script of steps in modal Qt windows, by timers that fire inside the event loop of the
 * window on show. Follow queues the first timer and calls open; each timer takes the step at the
 * shared index and gives it the active modal window. The step makers return functions that look
 * their controls up only when they run, since the window may not exist earlier. A control that is
 * not found throws, and the queue turns that into a test failure and closes the windows.
 */
#include "tests/editors/user.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <set>
#include <stdexcept>

namespace ravelo::test::user {
namespace {

// Drops the access key mark and the colon, so "&Name:" matches "Name".
QString Plain(QString text) { return text.remove('&').remove(':'); }

[[noreturn]] void Miss(const QString& what) {
  throw std::runtime_error("the window has no \"" + what.toStdString() + '"');
}

// A widget on a tab that is not in front counts as invisible, so a script must click the tab
// before it uses the fields there.
template <typename Widget>
QList<Widget*> Shown(QWidget& parent) {
  QList<Widget*> widgets = parent.findChildren<Widget*>();
  widgets.removeIf([&](Widget* each) { return !each->isVisible(); });
  return widgets;
}

QWidget* FieldOf(QWidget& window, const QString& text) {
  for (QLabel* label : Shown<QLabel>(window)) {
    if (label->buddy() && Plain(label->text()) == text) return label->buddy();
  }
  Miss(text);
}

// A password gives one dot for each character, so "sésame" reads as six dots; a list gives its
// rows, as in "Words|Logo".
QString TextOf(QWidget* field) {
  if (auto* box = qobject_cast<QLineEdit*>(field)) {
    return box->echoMode() == QLineEdit::Normal ? box->text() : QString(box->text().size(), '.');
  }
  if (auto* box = qobject_cast<QComboBox*>(field)) return box->currentText();
  if (auto* box = qobject_cast<QAbstractSpinBox*>(field)) return box->text();
  QStringList lines;
  if (auto* list = qobject_cast<QListWidget*>(field)) {
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  }
  return lines.join('|');
}

void CheckAccessKeys(QWidget& window) {
  std::set<QKeySequence> keys;
  const auto check = [&](const QString& text, const QWidget& target) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    // insert reports false for a key that an earlier control has taken; texts without an access
    // key give an empty key and may repeat.
    EXPECT_TRUE(key.isEmpty() || keys.insert(key).second) << text.toStdString() << " shares a key";
    EXPECT_NE(target.focusPolicy(), Qt::NoFocus) << text.toStdString();
  };
  for (QLabel* label : Shown<QLabel>(window)) {
    if (label->buddy()) check(label->text(), *label->buddy());
  }
  for (QAbstractButton* button : Shown<QAbstractButton>(window)) {
    if (!button->text().isEmpty()) check(button->text(), *button);
  }
}

// Each step is queued before the one before it runs, which may not return until its window closes.
void Queue(const Script& script, size_t& next, QObject& context) {
  // The context belongs to Follow, and its end cancels the timer still pending, so the references
  // held here are not used after they die.
  QTimer::singleShot(0, &context, [&] {
    QWidget* window = QApplication::activeModalWidget();
    // Counted before the step runs, because a step that opens a window returns only after later
    // steps have run inside it.
    const size_t index = next++;
    Queue(script, next, context);
    try {
      if (index >= script.size()) throw std::runtime_error("a window is still open");
      QApplication::setActiveWindow(window);
      CheckAccessKeys(*window);
      script[index](*window);
    } catch (const std::runtime_error& error) {
      ADD_FAILURE() << "step " << index + 1 << ": " << error.what();
      // Gives up the remaining steps. The timer queued above then finds no step left and closes
      // the next window in turn, until open can return.
      next = script.size();
      window->close();
    }
  });
}

}  // namespace

void Follow(const Script& script, const std::function<void()>& open) {
  QObject context;
  size_t next = 0;
  Queue(script, next, context);
  open();
  // After a failure the count can pass the end, since a timer that finds no step still raises it;
  // hence not an equality.
  EXPECT_GE(next, script.size()) << "the last window closed early";
}

Step Click(const QString& text) {
  return [=](QWidget& window) {
    for (QAbstractButton* button : Shown<QAbstractButton>(window)) {
      const bool is_it = Plain(button->text()) == text || button->accessibleName() == text;
      // A disabled button is passed over, so the search goes on to other buttons and then to the
      // tabs.
      if (is_it && button->isEnabled()) return button->click();
    }
    for (QTabWidget* tabs : Shown<QTabWidget>(window)) {
      for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->tabText(tab) == text && tabs->isTabVisible(tab)) {
          return tabs->setCurrentIndex(tab);
        }
      }
    }
    Miss(text);
  };
}

Step Type(const QString& label, const QString& text) {
  return [=](QWidget& window) {
    QWidget* field = FieldOf(window, label);
    auto* box = qobject_cast<QLineEdit*>(field);
    // A compound field, such as a spin box, keeps its line edit as a child.
    if (!box) box = field->findChild<QLineEdit*>();
    field->setFocus();
    // Selects the old content, which the insertion then replaces.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    box->insert(text);
  };
}

Step Choose(const QString& label, const QString& choice) {
  return [=](QWidget& window) {
    QWidget* field = FieldOf(window, label);
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->findText(choice) >= 0) {
      box->setCurrentText(choice);
      // Qt sends activated only for a user's choice and not for setCurrentText, so it is sent by
      // hand.
      return emit box->activated(box->currentIndex());
    }
    auto* list = qobject_cast<QListWidget*>(field);
    if (!list || list->findItems(choice, Qt::MatchExactly).empty()) Miss(choice);
    list->setCurrentItem(list->findItems(choice, Qt::MatchExactly).front());
    QTest::keyClick(list, Qt::Key_Space);
  };
}

Step Press(const QString& keys) {
  // All keys of one call go to the widget focused at its start. A Tab therefore comes last, as in
  // "Case\t", and the next Press fills the following field.
  return [=](QWidget& window) { QTest::keyClicks(window.focusWidget(), keys); };
}

Step Acknowledge(const QString& words) {
  return [=](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    if (!box || !box->text().contains(words)) Miss(words);
    Click("OK")(window);
  };
}

Step See(const QString& label, const QString& shown) {
  return [=](QWidget& window) {
    EXPECT_EQ(TextOf(FieldOf(window, label)).toStdString(), shown.toStdString());
  };
}

Step SeeFields(const QStringList& labels) {
  return [=](QWidget& window) {
    QStringList shown;
    // One walk over all widgets keeps labels and check boxes in a single order, that of the widget
    // tree, which the expected list must follow.
    for (QWidget* each : Shown<QWidget>(*window.findChild<QTabWidget*>())) {
      auto* label = qobject_cast<QLabel*>(each);
      if (label && label->buddy()) shown << Plain(label->text());
      if (auto* box = qobject_cast<QCheckBox*>(each)) shown << Plain(box->text());
    }
    EXPECT_EQ(shown.join('|').toStdString(), labels.join('|').toStdString());
  };
}

}  // namespace ravelo::test::user
