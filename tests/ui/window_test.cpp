/*
 * Runs test steps inside windows whose modal calls block the test. WhenShown notes the window now
 * on top and starts a timer; the event loop of the blocking call fires it, and it starts again
 * until another window is on top. The step then acts through Click, Type and the like, which look
 * up the top window each time. A counter of waiting steps, checked in the destructor, reveals a
 * window that never opened.
 */
#include "tests/ui/window_test.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/folders.h"
#include "platform/registry.h"
#include "tests/support/offscreen.h"

namespace ravelo::test {
namespace {

void Activate(QWidget* window) {
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60'000));
}

}  // namespace

WindowTest::WindowTest() : application_(OffscreenApplication()) {
  QApplication::setQuitOnLastWindowClosed(false);
  Registry::Update([](Registry& registry) {
    registry.Set(u"HKLM\\SOFTWARE\\Tavrin\\PDF\\v1", u"InstallPath", HostExecutableFolder());
  });
}

WindowTest::~WindowTest() { EXPECT_EQ(waiting_steps_, 0) << "a window did not open"; }

QWidget* WindowTest::TopWindow() {
  QWidget* popup = QApplication::activePopupWidget();
  return popup ? popup : QApplication::activeModalWidget();
}

void WindowTest::WhenShown(std::function<void()> step) {
  ++waiting_steps_;
  RunWhenShown(TopWindow(), std::move(step));
}

void WindowTest::RunWhenShown(QWidget* earlier, std::function<void()> step) {
  QTimer::singleShot(1, &application_, [=, this] {
    // The step usually closes the window, which may delete it; the QPointer then turns null
    // instead of dangling.
    const QPointer<QWidget> window = TopWindow();
    if (!window || window == earlier) return RunWhenShown(earlier, step);
    --waiting_steps_;
    if (window->windowType() != Qt::Popup) Activate(window);
    step();
    // A window left open would keep its modal call from returning, so it is closed after the
    // failure is noted.
    if (window && window->isVisible()) {
      ADD_FAILURE() << "the window stayed open";
      window->close();
    }
  });
}

void WindowTest::ExpectMessage(const std::string& text, QMessageBox::StandardButton answer) {
  WhenShown([=] {
    auto* box = qobject_cast<QMessageBox*>(TopWindow());
    ASSERT_TRUE(box && box->button(answer));
    EXPECT_THAT(box->text().toStdString(), ::testing::HasSubstr(text));
    box->button(answer)->click();
  });
}

void WindowTest::Click(int id) {
  auto& button = Item<QAbstractButton>(id);
  ASSERT_TRUE(button.isEnabled() && button.isVisible()) << id;
  button.click();
}

void WindowTest::Choose(int id, const QString& entry) {
  auto& list = Item<QComboBox>(id);
  const int index = list.findText(entry);
  ASSERT_TRUE(list.isEnabled() && index >= 0) << entry.toStdString();
  list.setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is emitted
  // here.
  emit list.activated(index);
}

std::string WindowTest::Chosen(int id) { return Item<QComboBox>(id).currentText().toStdString(); }

void WindowTest::Press(Qt::Key key) {
  QTest::keyClick(TopWindow()->focusWidget() ? TopWindow()->focusWidget() : TopWindow(), key);
  QApplication::sendPostedEvents();
}

void WindowTest::Type(const QString& text) { QTest::keyClicks(TopWindow()->focusWidget(), text); }

std::vector<int> WindowTest::EnabledOf(const std::vector<int>& ids) {
  std::vector<int> enabled;
  std::ranges::copy_if(ids, std::back_inserter(enabled),
                       [](int id) { return Item(id).isEnabled(); });
  return enabled;
}

}  // namespace ravelo::test
