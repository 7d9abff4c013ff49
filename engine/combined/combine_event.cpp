#include "engine/combined/combine_event.h"

namespace ravelo {
namespace {

IPDFCombineEvent& Sink(void* context) { return *static_cast<IPDFCombineEvent*>(context); }

}  // namespace

void PDFCombineEvent::OnFileStart(const std::u16string& path) {
  const bool layers = job_.settings.Mode == kModeLayers;
  job_.ReportJobMessage(layers ? Message::kLayeringFile : Message::kCombiningFile, {path});
}

bool PDFCombineEvent::OnOpenFailed(const std::u16string& path) {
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
  using Path = const char16_t*;
  return {
      .context = &sink,
      .OnFileStart = [](void* context, Path path) { Sink(context).OnFileStart(path); },
      .OnOpenFailed = [](void* context, Path path) { return Sink(context).OnOpenFailed(path); },
      .GetPassword = [](void* context, Path path) { return Sink(context).GetPassword(path); },
      .PasswordFailed =
          [](void* context, Path path) {
            Sink(context).OnPasswordFailed(path);
            return false;
          },
  };
}

}  // namespace ravelo
