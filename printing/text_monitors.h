// The monitors that get the notices as texts, on a thread of their own, which ends with Finish.
#pragma once

#include <thread>

#include "platform/events.h"
#include "platform/mailbox.h"
#include "printing/monitor.h"

namespace ravelo {

class CMonitorText : public CMonitor {
 public:
  ~CMonitorText() override { CMonitorText::Stop(); }

  bool Start() override;
  void Stop() override;

 protected:
  // The name is the format filled with a new GUID. Only so many bytes of a message are read.
  CMonitorText(CPrintJob& job, std::u16string_view name_format, size_t most_bytes)
      : CMonitor(job), name_format_(name_format), most_bytes_(most_bytes) {}

 private:
  void Listen(Mailbox mailbox);

  const std::u16string_view name_format_;
  const size_t most_bytes_;
  Event stop_;
  std::thread thread_;
};

class CMonitorPipe final : public CMonitorText {
 public:
  explicit CMonitorPipe(CPrintJob& job);
};

class CMonitorMailSlot final : public CMonitorText {
 public:
  explicit CMonitorMailSlot(CPrintJob& job);
};

}  // namespace ravelo
