/*
 * Each write here happens under the Console's mutex, so output from several threads does not mix.
 * Status on a terminal leaves its text without a newline and sets progress_visible_. The next
 * result, error or status wipes that text through EraseProgressLine, which also resets the flag.
 */
#include "host/cli/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

bool IsCapableTerminal(int descriptor) {
  const char* kind = std::getenv("TERM");
  return isatty(descriptor) && !(kind && std::string_view(kind) == "dumb");
}

size_t TerminalWidth() {
  constexpr size_t kUsualWidth = 80;
  winsize size{};
  // A terminal may report 0 columns; Status subtracts 1 from the width, and 0 would wrap round to
  // a huge size_t.
  return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col
                                                                         : kUsualWidth;
}

// In one write, so that commands side by side do not mix their lines.
void Print(int descriptor, const std::string& text) {
  const LastErrorKeeper keeper;
  WriteAll(descriptor, text);
}

}  // namespace

Console::Console(bool verbose, bool quiet)
    : verbose_(verbose), shows_progress_(!quiet && IsCapableTerminal(STDERR_FILENO)) {}

void Console::Result(std::string_view path) {
  const std::lock_guard lock(mutex_);
  EraseProgressLine();
  Print(STDOUT_FILENO, Printable(path) + '\n');
}

void Console::Error(std::string_view text) {
  const std::lock_guard lock(mutex_);
  EraseProgressLine();
  Print(STDERR_FILENO, "ravelo: " + Printable(text) + '\n');
}

void Console::Status(std::string_view text) {
  const std::lock_guard lock(mutex_);
  if (verbose_) {
    Print(STDERR_FILENO, Printable(text) + '\n');
  } else if (shows_progress_) {
    EraseProgressLine();
    // Cut to 79 for a width of 80: the erase sequence clears one row, so a line that wrapped would
    // leave its first row behind.
    Print(STDERR_FILENO, std::string(CutText(counter_ + Printable(text), TerminalWidth() - 1)));
    progress_visible_ = true;
  }
}

void Console::SetCounter(std::string counter) {
  const std::lock_guard lock(mutex_);
  counter_ = std::move(counter);
}

void Console::ClearProgress() {
  const std::lock_guard lock(mutex_);
  EraseProgressLine();
}

// The caller must hold mutex_, which is not recursive, so this takes no lock itself.
void Console::EraseProgressLine() {
  if (std::exchange(progress_visible_, false)) Print(STDERR_FILENO, "\r\x1B[K");
}

}  // namespace ravelo::cli
