// What the printer driver reports, on its way to the job's host.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/document/open.h"
#include "printing/driver_events.h"

namespace ravelo {

class CBatchJob;

class IWelkinEvent {
 public:
  virtual void OnStartDoc(uint32_t job_id, const std::u16string& source) = 0;
  virtual void OnStartPage(uint32_t job_id, int page) = 0;
  virtual void OnEndPage(uint32_t job_id) = 0;
  virtual void OnFinish(uint32_t job_id) = 0;
  virtual void OnAbort(uint32_t job_id) = 0;
  virtual Password GetPassword(const std::u16string& document) = 0;
  virtual void OnPasswordFailed(const std::u16string& document) = 0;

 protected:
  ~IWelkinEvent() = default;
};

// Turns documents and pages into status messages and progress codes, and keeps the job's current
// file and print job up to date.
class WelkinEvent final : public IWelkinEvent {
 public:
  explicit WelkinEvent(CBatchJob& job) : job_(job) {}

  void OnStartDoc(uint32_t job_id, const std::u16string& source) override;
  void OnStartPage(uint32_t job_id, int page) override;
  void OnEndPage(uint32_t /*job_id*/) override {}
  void OnFinish(uint32_t job_id) override;
  void OnAbort(uint32_t job_id) override;
  Password GetPassword(const std::u16string& document) override;
  void OnPasswordFailed(const std::u16string& document) override;

 private:
  void EndDocument();

  CBatchJob& job_;
};

// A table whose procedures forward to the sink.
DriverEventTable MakeDriverEventTable(IWelkinEvent& sink);

}  // namespace ravelo
