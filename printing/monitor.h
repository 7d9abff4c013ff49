#pragma once

#include <string>

#include "printing/notices.h"

namespace ravelo {

struct CPrintJob;

// Listens to the driver for a print job, and turns each notice into a change of the job's state and
// a call of its event table. The driver waits until a notice has been handled.
class CMonitor {
 public:
  explicit CMonitor(CPrintJob& job) : job_(job) {}
  virtual ~CMonitor() = default;

  // Each start listens under a new name.
  virtual bool Start() = 0;
  // No notice is handled after this.
  virtual void Stop() = 0;

  // A monitor without a thread of its own needs the job's thread to call DispatchMessages whenever
  // this descriptor is readable.
  virtual int descriptor() const { return -1; }
  virtual void DispatchMessages() {}

  const std::u16string& GetMonitorName() const { return name_; }

 protected:
  void Handle(const Notice& notice);

  std::u16string name_;

 private:
  void HandleStartDoc();
  void HandleStartPage(int page);
  void HandleEndPage();
  void HandleAbort();
  void HandleFinish();

  CPrintJob& job_;
};

}  // namespace ravelo
