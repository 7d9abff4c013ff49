#include "printing/print_methods.h"

#include "platform/automation.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "printing/file_kinds.h"
#include "printing/print_job.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

Error PrintFailed(std::string_view reason) { return {DRIVER_E_PRINT_FAILED, std::string(reason)}; }

Error ShellPrint(CPrintJob& job) {
  HelperCall call = ShellExecute(u"print", job.printed_file);
  if (!call) return PrintFailed(LastError().detail);

  const int abandon = job.thread_abandoned.descriptor();
  const Duration time_to_start = job.converter.timeout * 2 / 3;
  if (!WaitForAny({call.descriptor(), job.start_doc_event.descriptor(), abandon}, time_to_start)) {
    return PrintFailed("the application did not start to print in time");
  }
  const std::optional<Answer> answer = call.Finish(kForever, abandon);
  if (!answer) return PrintFailed(LastError().detail);
  if (answer->value < kPrintDone) return PrintFailed(answer->text);
  return job.start_doc_event.IsSet() ? Error() : PrintFailed("the application printed nothing");
}

// A call that fails counts as kPrintUnable, unless the application ran out of memory.
Answer CallComponent(const CPrintJob& job, const std::string& password) {
  const CDriverConverter& converter = job.converter;
  Request request = {"PrintFile", WideToUtf8(AbsolutePath(job.printed_file)), password};
  if (IsWordFile(job.printed_file)) {
    request[0] = "PrintFileEx";
    request.emplace_back(converter.office_options.IsOn() ? "1" : "0");
  }
  const std::optional<Answer> answer =
      InvokeByName(converter.print_setting->GetPrintProgID(), request, kForever,
                   job.thread_abandoned.descriptor());
  // Another try would run out of memory as well.
  const int failure = GetLastError() == kNotEnoughMemory ? kPrintRefused : kPrintUnable;
  return answer.value_or(Answer{failure, LastError().detail});
}

// The application has not opened the document, so the turns are given back while the host is
// asked, however long that takes, and taken again for the next try. Says first that the password of
// the last try was refused.
Password AskForPassword(CPrintJob& job, bool refused) {
  if (!job.events.GetPassword || job.thread_abandoned.IsSet()) return std::nullopt;
  job.asking_for_password = true;
  GiveTurnsBack(job);
  if (refused) job.Report(&DriverEventTable::PasswordFailed, job.source.c_str());
  Password password = job.events.GetPassword(job.events.context, job.source.c_str());
  if (password && (job.thread_abandoned.IsSet() || !TakeTurnsBack(job))) password.reset();
  job.NoteActivity();
  job.asking_for_password = false;
  return password;
}

Answer CallComponentWithPasswords(CPrintJob& job) {
  Answer answer = CallComponent(job, "");
  for (bool refused = false; answer.value == kPrintNeedsPassword; refused = true) {
    const Password password = AskForPassword(job, refused);
    if (!password) break;
    if (!password->empty()) answer = CallComponent(job, *password);
  }
  return answer;
}

// Once a document has started, the driver's settings are no longer this job's.
bool IsShellWorthTrying(const CPrintJob& job) {
  const std::u16string& file = job.printed_file;
  return !IsWordFile(file) && !IsHtmlFile(file) && !job.start_doc_event.IsSet() &&
         !job.thread_abandoned.IsSet() && HasShellVerb(GetExtension(file), u"print");
}

Error PrintByComponent(CPrintJob& job) {
  if (IsTextFile(job.printed_file)) return ShellPrint(job);

  const Answer answer = CallComponentWithPasswords(job);
  if (answer.value >= kPrintDone) return {};
  if (answer.value == kPrintNeedsPassword) return {DRIVER_E_PASSWORD};
  const bool unable = answer.value == kPrintUnable || answer.value == -1;
  return unable && IsShellWorthTrying(job) ? ShellPrint(job) : PrintFailed(answer.text);
}

}  // namespace

Error PrintThreadProc(CPrintJob& job) try {
  return PrintByComponent(job);
} catch (const std::exception& exception) {
  job.asking_for_password = false;
  return PrintFailed(exception.what());
} catch (...) {
  // From the host's password callback.
  job.asking_for_password = false;
  return PrintFailed("an exception of an unknown kind was thrown");
}

}  // namespace ravelo
