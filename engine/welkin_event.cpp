/*
 * Keeps the job's state in step with the driver's events: the start of a document sets the current
 * file and print job id, page events report against that file, and finish or abort clears both.
 */
#include "engine/welkin_event.h"

#include "engine/batch_job.h"
#include "engine/forward_to_sink.h"
#include "platform/text.h"

namespace ravelo {

void WelkinEvent::OnStartDoc(uint32_t job_id, const std::u16string& source) {
  job_.print_job_id = job_id;
  job_.SetCurrentFile(source);
  job_.ReportProgress(kProgressDocumentStarted);
}

// Pages arrive counted from zero, so page 0 is reported to the host as 1.
void WelkinEvent::OnStartPage(uint32_t /*job_id*/, int page) {
  job_.ReportJobMessage(Message::kPrintingPage, {job_.CurrentFile(), IntToWString(page + 1)});
  job_.ReportProgress(kProgressPage, page + 1);
}

void WelkinEvent::OnFinish(uint32_t /*job_id*/) {
  EndDocument();
  job_.ReportProgress(kProgressDocumentFinished);
}

// Clears the same state as OnFinish, but sends no progress code.
void WelkinEvent::OnAbort(uint32_t /*job_id*/) { EndDocument(); }

Password WelkinEvent::GetPassword(const std::u16string& document) {
  return job_.AskForPassword(document);
}

void WelkinEvent::OnPasswordFailed(const std::u16string& document) {
  job_.ReportRefusedPassword(document);
}

void WelkinEvent::EndDocument() {
  job_.SetCurrentFile({});
  job_.print_job_id = 0;
}

// The table holds the sink's address, so the sink must outlive every use of the table.
DriverEventTable MakeDriverEventTable(IWelkinEvent& sink) {
  return {.context = &sink,
          .StartDoc = kForward<&IWelkinEvent::OnStartDoc>,
          .StartPage = kForward<&IWelkinEvent::OnStartPage>,
          .EndPage = kForward<&IWelkinEvent::OnEndPage>,
          .Finish = kForward<&IWelkinEvent::OnFinish>,
          .Abort = kForward<&IWelkinEvent::OnAbort>,
          .GetPassword = kForward<&IWelkinEvent::GetPassword>,
          .PasswordFailed = kForward<&IWelkinEvent::OnPasswordFailed>};
}

}  // namespace ravelo
