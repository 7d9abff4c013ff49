/*
 * Passes the merge engine's events to the job, with each temporary PDF traced back to the source
 * it was made from wherever a password or a left-out file is concerned.
 */
#include "engine/combined/combine_event.h"

#include "engine/forward_to_sink.h"

namespace ravelo {

void PDFCombineEvent::OnFileStart(const std::u16string& path) {
  const bool layers = job_.settings.Mode == kModeLayers;
  job_.ReportJobMessage(layers ? Message::kLayeringFile : Message::kCombiningFile, {path});
}

bool PDFCombineEvent::OnOpenFailed(const std::u16string& path) {
  // Remembered because LosesNoSource later refuses a destination that was left out of the result.
  pairs_.LeaveOut(pairs_.SourceOf(path));
  return true;
}

Password PDFCombineEvent::GetPassword(const std::u16string& path) {
  return job_.AskForPassword(pairs_.SourceOf(path));
}

void PDFCombineEvent::OnPasswordFailed(const std::u16string& path) {
  job_.ReportRefusedPassword(pairs_.SourceOf(path));
}

CombineEventTable MakeCombineEventTable(IPDFCombineEvent& sink) {
  // The table only points to the sink, which has to live until the merge is over.
  return {.context = &sink,
          .OnStart = kForward<&IPDFCombineEvent::OnStart>,
          .OnFileStart = kForward<&IPDFCombineEvent::OnFileStart>,
          .OnFileEnd = kForward<&IPDFCombineEvent::OnFileEnd>,
          .OnFinish = kForward<&IPDFCombineEvent::OnFinish>,
          .OnCancel = kForward<&IPDFCombineEvent::OnCancel>,
          .OnOpenFailed = kForward<&IPDFCombineEvent::OnOpenFailed>,
          .GetPassword = kForward<&IPDFCombineEvent::GetPassword>,
          .PasswordFailed = [](void* context, const char16_t* path) {
            // The sink's method returns nothing, while this entry has to answer, hence the
            // wrapper.
            kForward<&IPDFCombineEvent::OnPasswordFailed>(context, path);
            return false;
          }};
}

}  // namespace ravelo
