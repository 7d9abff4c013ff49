/*
 * Hands the notices among a hidden window's messages to the monitor's handler whenever
 * DispatchMessages is called.
 */
#include "printing/window_monitor.h"

#include <functional>

#include "platform/text.h"

namespace ravelo {

bool CMonitorWindow::Start() {
  window_ = MessageWindow::Create();
  // The name comes from the handle, so the window has to be created first.
  name_ = IntToWString(window_.handle());
  return static_cast<bool>(window_);
}

void CMonitorWindow::DispatchMessages() {
  window_.DispatchMessages(std::bind_front(&CMonitorWindow::MonitorWndProc, this));
}

void CMonitorWindow::MonitorWndProc(std::u16string_view message, int parameter) {
  if (const std::optional<Notice> notice = NoticeOfMessage(message, parameter)) Handle(*notice);
}

}  // namespace ravelo
