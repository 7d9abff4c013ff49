#include "printing/monitor.h"

#include "printing/print_job.h"

namespace ravelo {

void CMonitor::Handle(const Notice& notice) {
  switch (notice.kind) {
    case Notice::kStartDoc:
      return HandleStartDoc();
    case Notice::kEndDoc:
      return;
    case Notice::kStartPage:
      return HandleStartPage(notice.page);
    case Notice::kEndPage:
      return HandleEndPage();
    case Notice::kAbort:
      return HandleAbort();
    case Notice::kFinish:
      return HandleFinish();
  }
}

void CMonitor::HandleStartDoc() {
  if (job_.document == DocumentState::kNotStarted) job_.document = DocumentState::kStarted;
  job_.start_doc_event.Set();
  ReleaseDriver(job_);
  job_.Report(&DriverEventTable::StartDoc, job_.id, job_.source.c_str());
}

// A page tells that the document has started, even when the driver did not say so.
void CMonitor::HandleStartPage(int page) {
  if (!job_.start_doc_event.IsSet()) HandleStartDoc();
  job_.NoteActivity();
  job_.Report(&DriverEventTable::StartPage, job_.id, page);
}

void CMonitor::HandleEndPage() {
  if (!job_.start_doc_event.IsSet()) HandleStartDoc();
  job_.Report(&DriverEventTable::EndPage, job_.id);
}

// The driver is done with the document, and so with this job's settings.
void CMonitor::HandleAbort() {
  job_.document = DocumentState::kAborted;
  ReleaseDriver(job_);
  job_.Report(&DriverEventTable::Abort, job_.id);
  job_.done_event.Set();
}

void CMonitor::HandleFinish() {
  if (!job_.start_doc_event.IsSet()) HandleStartDoc();
  // A Finish does not take an Abort back.
  if (job_.document != DocumentState::kAborted) job_.document = DocumentState::kFinished;
  job_.Report(&DriverEventTable::Finish, job_.id);
  job_.done_event.Set();
}

}  // namespace ravelo
