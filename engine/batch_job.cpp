#include "engine/batch_job.h"

#include <algorithm>

#include "environment/resource_modules.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr int kPasswordBufferSize = 1024;

std::u16string MessageText(Message message, CBatchJob::Arguments arguments) {
  return FormatText(LoadResString(static_cast<int>(message)), arguments);
}

}  // namespace

std::u16string CBatchJob::CurrentFile() const {
  const std::lock_guard lock(current_file_mutex_);
  return current_file_;
}

void CBatchJob::SetCurrentFile(std::u16string path) {
  const std::lock_guard lock(current_file_mutex_);
  current_file_ = std::move(path);
}

void CBatchJob::ReportJobMessage(Message message, Arguments arguments) const {
  ReportText(MessageText(message, arguments));
}

void CBatchJob::ReportFailure(Message message, Arguments arguments) const {
  const Error reason = GetLastError() != 0 ? LastError() : Error{kGeneralFailure};
  ReportText(MessageText(message, arguments), reason);
}

void CBatchJob::ReportFailureOnce(Message message) const {
  if (std::ranges::find(reported_once_, message) != reported_once_.end()) return;
  reported_once_.push_back(message);
  ReportFailure(message, {FieldText(set().Title)});
}

void CBatchJob::ReportText(const std::u16string& text, const Error& reason) const {
  const LastErrorKeeper keeper;
  SetLastError(reason.code, reason.detail);
  if (callbacks.pfnOnMessage) {
    callbacks.pfnOnMessage(text.c_str(), callbacks.context);
  } else {
    callbacks.pfnOnReport(text.c_str(), nullptr, kStatusDone, callbacks.context);
  }
}

void CBatchJob::ReportProgress(int code, int value) const {
  const LastErrorKeeper keeper;
  if (callbacks.pfnOnProgress) callbacks.pfnOnProgress(code, value, callbacks.context);
}

std::u16string CBatchJob::NameForHost(const std::u16string& document) const {
  const std::u16string current = CurrentFile();
  return current.empty() ? document : current;
}

Password CBatchJob::AskForPassword(const std::u16string& document) const {
  const LastErrorKeeper keeper;
  char buffer[kPasswordBufferSize] = {};
  const int answer = callbacks.pfnGetPassword(buffer, kPasswordBufferSize,
                                              NameForHost(document).c_str(), callbacks.context);
  return answer != 0 ? Password(FieldText(buffer)) : std::nullopt;
}

void CBatchJob::ReportRefusedPassword(const std::u16string& document) const {
  ReportText(MessageText(Message::kPasswordRefused, {NameForHost(document)}), {kWrongPassword});
}

std::u16string CBatchJob::AskForDestination(const std::u16string& source) const {
  const LastErrorKeeper keeper;
  char16_t buffer[kMaxPath] = {};
  callbacks.pfnGetDestPath(buffer, kMaxPath, source.c_str(), callbacks.context);
  return std::u16string(FieldText(buffer));
}

bool CBatchJob::CancelIfAsked() {
  if (!callbacks.pfnIsCancelled(callbacks.context)) return false;
  CancelBatchJob();
  return true;
}

void CBatchJob::CancelBatchJob() {
  ReportJobMessage(Message::kCancelling);
  cancelled = true;
  if (print_job_id != 0) CancelDriverJob(*converter, print_job_id);
}

}  // namespace ravelo
