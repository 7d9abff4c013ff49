#include "host/cli/passwords.h"

#include <fmt/core.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <utility>

#include "host/cli/console.h"
#include "host/cli/exit_status.h"
#include "host/cli/interruption.h"
#include "host/cli/reasons.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

// Far more than anyone types, and little enough to hold: a file of no end, such as a device or a
// pipe that never closes, is refused rather than read whole.
constexpr size_t kLongestLine = 4096;
constexpr size_t kMostLines = 4096;

// A stream, so that the passwords may also come through a pipe.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  // A longer line stops the reading there.
  std::string line(kLongestLine + 1, '\0');
  for (size_t count = 0; file.getline(line.data(), static_cast<std::streamsize>(line.size()));) {
    if (++count > kMostLines) {
      throw CommandError(
          fmt::format("{}: a password file may have at most {} lines", path, kMostLines));
    }
    std::string_view password(line.data());
    if (password.starts_with(kUtf8Mark)) password.remove_prefix(kUtf8Mark.size());
    if (password.ends_with('\r')) password.remove_suffix(1);
    if (!password.empty()) lines.emplace_back(password);
  }
  if (file.eof()) return lines;
  if (!file.bad() && file.is_open()) {
    throw CommandError(
        fmt::format("{}: a line of a password file may have at most {} bytes", path, kLongestLine));
  }
  FailWithErrno();
  throw CommandError(WithLastError(path));
}

// Empty after Ctrl-C.
std::string ReadTypedLine() {
  constexpr int kPollMilliseconds = 100;
  pollfd input{STDIN_FILENO, POLLIN};
  while (poll(&input, 1, kPollMilliseconds) <= 0) {
    if (WasInterrupted()) return {};
  }
  std::string line;
  for (char typed; read(STDIN_FILENO, &typed, 1) == 1 && typed != '\n';) line += typed;
  return line;
}

std::optional<std::string> AskAtTerminal(const std::string& document, bool again) {
  termios usual;
  if (WasInterrupted() || tcgetattr(STDIN_FILENO, &usual) != 0) return std::nullopt;
  termios without_echo = usual;
  without_echo.c_lflag &= ~ECHO;
  tcsetattr(STDIN_FILENO, TCSANOW, &without_echo);

  const std::string prompt =
      fmt::format("{}Password for {} (Enter skips it): ", again ? "That was not it. " : "",
                  Printable(document));
  std::fputs(prompt.c_str(), stderr);
  std::string password = ReadTypedLine();
  tcsetattr(STDIN_FILENO, TCSANOW, &usual);
  std::fputc('\n', stderr);
  if (password.empty()) return std::nullopt;
  return password;
}

}  // namespace

Passwords::Passwords(const std::string& file) {
  if (!file.empty()) listed_ = ReadLines(file);
}

std::optional<std::string> Passwords::Next(const std::string& document) {
  const bool again = std::exchange(refused_, false);
  if (!listed_) return AskAtTerminal(document, again);
  if (!again) next_ = 0;
  if (next_ == listed_->size()) return std::nullopt;
  return (*listed_)[next_++];
}

}  // namespace ravelo::cli
