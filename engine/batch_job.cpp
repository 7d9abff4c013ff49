/*
 * Carries a job's messages, questions and cancellation to the host. Reports build their text here
 * and go out through Tell, while questions go through Ask, so a silenced job reaches nobody. The
 * reason of a failure travels in the last error, which is set for the callback and put back
 * afterwards. The current file and the password counts have mutexes of their own, because print
 * threads may come here while the worker runs.
 */
#include "engine/batch_job.h"

#include <fmt/core.h>

#include <algorithm>

#include "environment/resource_modules.h"
#include "platform/surrogates.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr int kPasswordBufferSize = 1024;

std::u16string MessageText(Message message, CBatchJob::Arguments arguments) {
  return FormatText(LoadResString(static_cast<int>(message)), arguments);
}

}  // namespace

// Each thread has its own chain, linked through outer_, with the innermost callback first.
// IsWithin walks all of it, so a job is also found when a callback of another job is nested in its
// own.
thread_local const HostCallScope* HostCallScope::innermost_ = nullptr;

bool HostCallScope::IsWithin(const CBatchJob& job) {
  for (const HostCallScope* scope = innermost_; scope; scope = scope->outer_) {
    if (&scope->job_ == &job) return true;
  }
  return false;
}

std::u16string CBatchJob::CurrentFile() const {
  // Returns a copy made under the lock, so a reader keeps its text when the worker moves on to
  // another source.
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
  // A host may take code 0 for a plain message, so a failure without a reason gets the general
  // one.
  const Error reason = GetLastError() != 0 ? LastError() : Error{kGeneralFailure};
  ReportText(MessageText(message, arguments), reason);
}

void CBatchJob::ReportFailureOnce(Message message) const {
  // Goes by the message alone; a different title does not bring it up again.
  if (std::ranges::find(reported_once_, message) != reported_once_.end()) return;
  reported_once_.push_back(message);
  ReportFailure(message, {FieldText(set().Title)});
}

void CBatchJob::ReportCharactersLeftOut(const std::u16string& destination,
                                        std::u16string_view characters) const {
  std::u16string unreported;
  for (size_t i = 0; i < characters.size();) {
    // A surrogate pair is taken as one character. For the units 0041 D83D DE00 the sizes are 1 and
    // 2, and the codes listed are U+0041 and U+1F600.
    const size_t size = IsHighSurrogate(characters[i]) && i + 1 < characters.size() ? 2 : 1;
    const std::u16string_view character = characters.substr(i, size);
    // Adding the character at once also drops repeats within the same text.
    if (characters_left_out_.find(character) == characters_left_out_.npos) {
      characters_left_out_ += character;
      // A character that no font has may not show in the host's font either.
      const char32_t code = size == 2 ? JoinSurrogates(character[0], character[1]) : character[0];
      unreported += (unreported.empty() ? u"\"" : u", \"") + std::u16string(character) + u"\" (" +
                    Utf8ToWide(fmt::format("U+{:04X}", static_cast<uint32_t>(code))) + u")";
    }
    i += size;
  }
  if (unreported.empty()) return;
  // Must come before SetLastError, or the caller would get this reason back instead of its own
  // error.
  const LastErrorKeeper keeper;
  SetLastError(kGeneralFailure, "no installed font can draw them");
  ReportFailure(Message::kCharactersLeftOut, {destination, unreported});
}

void CBatchJob::ReportText(const std::u16string& text, const Error& reason) const {
  const LastErrorKeeper keeper;
  SetLastError(reason.code, reason.detail);
  Tell([&](const JobCallbacks& host) {
    // CreateJob insists on pfnOnMessage, and CreateJobEx leaves it null but insists on
    // pfnOnReport, so one of the two is there.
    if (host.pfnOnMessage) {
      host.pfnOnMessage(text.c_str(), host.context);
    } else {
      // The null file tells this apart from a source's status, which has a file and no text.
      host.pfnOnReport(text.c_str(), nullptr, kStatusDone, host.context);
    }
  });
}

void CBatchJob::ReportProgress(int code, int value) const {
  const LastErrorKeeper keeper;
  Tell([&](const JobCallbacks& host) {
    if (host.pfnOnProgress) host.pfnOnProgress(code, value, host.context);
  });
}

void CBatchJob::ReportSourceStatus(const std::u16string& source, int status) const {
  const LastErrorKeeper keeper;
  // After a failure the last error is left as it is, since it is the reason.
  if (status == kStatusDone) SetLastError(0);
  Tell([&](const JobCallbacks& host) {
    if (host.pfnOnReport) host.pfnOnReport(nullptr, source.c_str(), status, host.context);
  });
}

void CBatchJob::ReportFileDone(const std::u16string& result) const {
  const LastErrorKeeper keeper;
  Tell([&](const JobCallbacks& host) { host.pfnOnFileDone(result.c_str(), host.context); });
}

std::u16string CBatchJob::NameForHost(const std::u16string& document) const {
  const std::u16string current = CurrentFile();
  return current.empty() ? document : current;
}

int CBatchJob::CountPasswordAsk(const std::u16string& document) const {
  const std::lock_guard lock(password_asks_mutex_);
  return ++password_asks_[document];
}

Password CBatchJob::AskForPassword(const std::u16string& document) const {
  const LastErrorKeeper keeper;
  char buffer[kPasswordBufferSize] = {};
  const std::u16string name = NameForHost(document);
  // Counted under the name that the host sees, so temporary documents made from one source share a
  // count.
  const int asks = CountPasswordAsk(name);
  // A host that keeps giving a wrong password would otherwise be asked for ever.
  if (asks > 1 && CancelIfAsked()) return std::nullopt;
  if (asks > kMostPasswordAsks) {
    // With a limit of 100, asks 2 to 100 first offer to cancel, ask 101 reports that the document
    // is given up, and later ones return quietly.
    if (asks == kMostPasswordAsks + 1) {
      SetLastError(kWrongPassword, "no password fitted");
      ReportFailure(Message::kPasswordsGivenUp, {name, IntToWString(kMostPasswordAsks)});
    }
    return std::nullopt;
  }
  // A silenced job gets 0, which reads as no password.
  const int answer = Ask(0, [&](const JobCallbacks& host) {
    return host.pfnGetPassword(buffer, kPasswordBufferSize, name.c_str(), host.context);
  });
  return answer != 0 ? Password(FieldText(buffer)) : std::nullopt;
}

void CBatchJob::ReportRefusedPassword(const std::u16string& document) const {
  ReportText(MessageText(Message::kPasswordRefused, {NameForHost(document)}), {kWrongPassword});
}

std::u16string CBatchJob::AskForDestination(const std::u16string& source) const {
  const LastErrorKeeper keeper;
  // Zeroed, so the destination is empty when the host writes nothing or the job is silenced.
  char16_t buffer[kMaxPath] = {};
  Tell([&](const JobCallbacks& host) {
    host.pfnGetDestPath(buffer, kMaxPath, source.c_str(), host.context);
  });
  return std::u16string(FieldText(buffer));
}

bool CBatchJob::CancelIfAsked() const {
  if (cancelled) return true;
  // A silenced job counts as wanting to cancel, so the run ends even though nobody can be asked.
  if (!Ask(true, [](const JobCallbacks& host) { return host.pfnIsCancelled(host.context); })) {
    return false;
  }
  CancelBatchJob();
  return true;
}

void CBatchJob::CancelBatchJob() const {
  ReportJobMessage(Message::kCancelling);
  cancelled = true;
  // Zero means that the driver has no document in progress.
  if (print_job_id != 0) CancelDriverJob(*converter, print_job_id);
}

}  // namespace ravelo
