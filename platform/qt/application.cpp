#include "platform/qt/application.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QProxyStyle>
#include <QSettings>
#include <QThread>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "platform/folders.h"
#include "platform/qt/text.h"
#include "platform/text.h"
#include "platform/window_thread.h"

namespace ravelo {
namespace {

constexpr std::chrono::seconds kPatienceWithHost{5};

// Qt aborts the process when it cannot connect, so the connection is tried first.
bool XServerAnswers() {
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), xcb_disconnect);
  return xcb_connection_has_error(connection.get()) == 0;
}

bool HasWidgets(QCoreApplication* application) { return qobject_cast<QApplication*>(application); }

// The buttons of Qt's own dialogs shall look like those of ours.
class PlainButtons : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Gives the keyboard back to the owner of a dialog that closes. Without a window manager nobody
// else would.
class FocusKeeper : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
      const auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->parentWidget()) dialog->parentWidget()->activateWindow();
    }
    return false;
  }
};

// What Qt remarks on a machine without a desktop session is nothing that the user must act on.
void PrintOnlyErrors(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fputs((Printable(text.toStdString()) + '\n').c_str(), stderr);
  }
}

void RunInOwnApplication(const std::function<void()>& show) {
  // Qt adopts the user's locale for the whole process, which is not ours to change.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  char name[] = "ravelo", option[] = "-platform", platform[] = "xcb";
  char* arguments[] = {name, option, platform, nullptr};
  int count = std::size(arguments) - 1;
  qInstallMessageHandler(PrintOnlyErrors);
  // The file and colour dialogs remember what was chosen.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ToQString(StateFolder()));
  QApplication application(count, arguments);
  std::setlocale(LC_ALL, locale.c_str());
  QApplication::setApplicationName("Ravelo");
  QApplication::setStyle(new PlainButtons);
  QApplication::setQuitOnLastWindowClosed(false);
  FocusKeeper focus_keeper;
  application.installEventFilter(&focus_keeper);
  show();
}

bool RunOnHostThread(const std::function<void()>& show) {
  struct Call {
    std::atomic_flag taken;  // By the host to run it, or by the caller to withdraw it.
    std::promise<void> done;
  };
  const auto call = std::make_shared<Call>();
  const std::future<void> done = call->done.get_future();
  QMetaObject::invokeMethod(QCoreApplication::instance(), [call, &show] {
    if (call->taken.test_and_set()) return;
    show();
    call->done.set_value();
  });
  done.wait_for(kPatienceWithHost);
  if (!call->taken.test_and_set()) return false;
  done.wait();
  return true;
}

}  // namespace

bool CanShowWindows() {
  if (IsWindowThread()) return true;
  const WindowThreadTurn turn;
  return QCoreApplication::instance() ? HasWidgets(QCoreApplication::instance()) : XServerAnswers();
}

bool RunInApplication(const std::function<void()>& show) {
  if (!IsWindowThread()) {
    // An application of our own lives within a turn, so one that is found here is the host's.
    const WindowThreadTurn turn;
    if (!QCoreApplication::instance()) {
      if (!XServerAnswers()) return false;
      turn.Run([&] { RunInOwnApplication(show); });
      return true;
    }
  }
  if (!HasWidgets(QCoreApplication::instance())) return false;
  if (QCoreApplication::instance()->thread() != QThread::currentThread()) {
    return RunOnHostThread(show);
  }
  show();
  return true;
}

}  // namespace ravelo
