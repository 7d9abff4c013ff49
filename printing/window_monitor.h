#pragma once

#include "platform/message_window.h"
#include "printing/monitor.h"

namespace ravelo {

// Gets the notices as messages of a hidden window, on the job's thread. Its name is the window's
// handle in decimal.
class CMonitorWindow final : public CMonitor {
 public:
  using CMonitor::CMonitor;

  bool Start() override;
  void Stop() override { window_ = {}; }
  int descriptor() const override { return window_.descriptor(); }
  void DispatchMessages() override;

 private:
  void MonitorWndProc(std::u16string_view message, int parameter);

  MessageWindow window_;
};

}  // namespace ravelo
