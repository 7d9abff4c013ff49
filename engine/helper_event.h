// Opening a PDF with the host's help for its password.
#pragma once

#include <string>
#include <utility>

#include "engine/batch_job.h"
#include "pdf/document/open.h"

namespace ravelo {

class IPDFHelperEvent {
 public:
  virtual Password GetPassword() = 0;
  virtual void OnPasswordFailed() = 0;

 protected:
  ~IPDFHelperEvent() = default;
};

// Asks the job's host about the job's current file, or about `name` when there is none.
class PDFHelperEvent final : public IPDFHelperEvent {
 public:
  PDFHelperEvent(const CBatchJob& job, std::u16string name) : job_(job), name_(std::move(name)) {}

  Password GetPassword() override { return job_.AskForPassword(name_); }
  void OnPasswordFailed() override { job_.ReportRefusedPassword(name_); }

 private:
  const CBatchJob& job_;
  std::u16string name_;
};

// Opens with owner access. Null, with the last error set, on failure.
PdfDocument OpenPdfWithEvent(const std::u16string& path, IPDFHelperEvent& sink);

}  // namespace ravelo
