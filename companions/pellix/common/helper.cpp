/*
 * Runs a helper's work and turns an exception from it into one reason line on the channel and a
 * failing exit code. Progress takes the same way out through Send, and errors thrown by Run reach
 * HelperMain when work lets them pass.
 */
#include "companions/pellix/common/helper.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/files.h"
#include "platform/last_error.h"

namespace ravelo::pellix {
namespace {

void Send(LineKind kind, std::string_view text) {
  std::string line = static_cast<char>(kind) + std::string(text);
  // A line break inside the text would end the message early and make its rest look like another
  // line.
  std::ranges::replace(line, '\n', ' ');
  WriteAll(kChannelDescriptor, line + '\n');
}

}  // namespace

int HelperMain(int argc, char** argv, int argument_count,
               const std::function<void(const std::vector<std::string>&)>& work) {
  try {
    // argv also counts the program's name, hence the 1.
    if (argc != argument_count + 1) throw std::invalid_argument("wrong number of arguments");
    work({argv + 1, argv + argc});
    return EXIT_SUCCESS;
  } catch (const std::bad_alloc&) {
    Send(kReasonLine, "there is not enough memory");
  } catch (const std::exception& error) {
    Send(kReasonLine, error.what());
  }
  return EXIT_FAILURE;
}

void ReportProgress(std::string_view text) { Send(kProgressLine, text); }

void ThrowLastError() { throw std::runtime_error(LastError().detail); }

ProcessResult Run(Command command) {
  command.address_space = ContainedAddressSpace();
  std::optional<ProcessResult> result = RunProcess(std::move(command), kForever);
  if (!result) ThrowLastError();
  return *std::move(result);
}

}  // namespace ravelo::pellix
