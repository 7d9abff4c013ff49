/*
 * Runs the child processes that convert one source file. The constructor checks the source,
 * derives a time limit from its size and makes the scratch folder the children work in. Run
 * collects a command's output, RunHelper follows a helper's line protocol, and both rely on Watch,
 * which starts the process and reads its pipe until the process ends or the time is up. The
 * listener's return value tells Watch whether the output just read restarts the clock.
 */
#include "companions/pellix/module/conversion.h"

#include <fcntl.h>
#include <fmt/core.h>

#include <array>
#include <climits>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/module/settings.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr uint64_t kBytesPerTimeLimit = 2 << 20;
constexpr size_t kKeptMessageSize = 16 << 10;

}  // namespace

Conversion::Conversion(std::u16string_view source, PellixProgressProc progress, void* context)
    : source_(WideToUtf8(AbsolutePath(source))), progress_(progress), context_(context) {
  const std::optional<FileInfo> info = OpenForReading(source) ? GetFileInfo(source) : std::nullopt;
  if (!info) return;
  if (info->size == 0) {
    SetLastError(kGeneralFailure, "the file is empty");
    return;
  }
  // Each full 2 MiB adds another base limit, so a file of 5 MiB gets 1 + 2 = 3 times
  // BaseTimeLimit().
  time_limit_ = BaseTimeLimit() * (1 + info->size / kBytesPerTimeLimit);
  folder_ = MakeScratchFolder();
}

std::u16string Conversion::Scratch(std::string_view name) const {
  return folder_.path() + Utf8ToWide(name);
}

void Conversion::Report(const std::string& text) const {
  if (progress_) progress_(context_, text.c_str());
}

std::optional<ProcessResult> Conversion::Run(Command command) const {
  std::string messages;
  const std::optional<int> status = Watch(std::move(command), {&Command::output, &Command::errors},
                                          time_limit_, [&](std::string_view text) {
                                            messages += text;
                                            if (messages.size() > kKeptMessageSize) {
                                              messages.erase(0, messages.size() - kKeptMessageSize);
                                            }
                                            // Output does not extend the time limit here, unlike
                                            // in RunHelper, where the listener returns true.
                                            return false;
                                          });
  if (!status) return std::nullopt;
  return ProcessResult{*status, std::move(messages)};
}

bool Conversion::RunHelper(std::string_view name, std::vector<std::string> arguments,
                           int patience) const {
  arguments.insert(arguments.begin(), WideToUtf8(InstallFolder()).append(name));
  std::string line;
  std::string reason = fmt::format("{} stopped unexpectedly", name);
  // A read can end in the middle of a line, so line carries the beginning over to the next call.
  // substr(1) drops the mark that tells the kind of line, and the last reason given wins.
  const auto listen = [&](std::string_view text) {
    for (const char character : text) {
      if (character != '\n') {
        line += character;
        continue;
      }
      if (line.starts_with(kProgressLine)) Report(line.substr(1));
      if (line.starts_with(kReasonLine)) reason = line.substr(1);
      line.clear();
    }
    return true;
  };
  const std::optional<int> status =
      Watch({.arguments = arguments}, {&Command::channel}, time_limit_ * patience, listen);
  // Without a status, Watch did not see the process end, and this returns false without touching
  // the error; a nonzero exit reports the last reason heard.
  return status && (*status == 0 || Fail(kGeneralFailure, reason));
}

std::optional<int> Conversion::Watch(Command command, std::initializer_list<int Command::*> outlets,
                                     Duration limit,
                                     const std::function<bool(std::string_view)>& listen) const {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    FailWithErrno();
    return std::nullopt;
  }
  const Descriptor reading_end(ends[0]);
  // Ours stays open, so the pipe is readable only while it holds something.
  const Descriptor writing_end(ends[1]);
  // The outlets share one pipe, so Run receives output and errors merged into one text.
  for (const auto outlet : outlets) command.*outlet = writing_end.get();
  command.folder = WideToUtf8(folder_.path());
  command.environment.push_back("TMPDIR=" + command.folder);
  command.address_space = ContainedAddressSpace();

  const Process process = Process::Start(command);
  if (!process) return std::nullopt;
  for (Deadline deadline(limit); !deadline.HasPassed();) {
    const auto ready = WaitForAny({reading_end.get(), process.descriptor()}, deadline.Remaining());
    // Index 1 is the process descriptor: the process has ended, so its status is fetched without
    // waiting.
    if (ready == 1U) return process.Wait(kNoWait);
    std::array<char, PIPE_BUF> buffer;
    // With nothing ready, size is 0, the listener is not called, and the loop condition tests the
    // deadline again.
    const ssize_t size = ready ? read(reading_end.get(), buffer.data(), buffer.size()) : 0;
    if (size > 0 && listen({buffer.data(), static_cast<size_t>(size)})) deadline = Deadline(limit);
  }
  SetLastError(kTimedOut, fmt::format("the conversion was stopped after {} seconds",
                                      limit / std::chrono::seconds(1)));
  return std::nullopt;
}

}  // namespace ravelo::pellix
