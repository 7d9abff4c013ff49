#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace ravelo::cli {

// Results go to stdout, everything else to stderr, and a terminal also gets a progress line. Any
// thread may call.
class Console {
 public:
  Console(bool verbose, bool quiet);
  ~Console() { ClearProgress(); }

  void Result(std::string_view path);
  void Error(std::string_view text);
  void Status(std::string_view text);

  // What the progress line shows before each status, such as "[3/10] ".
  void SetCounter(std::string counter);
  void ClearProgress();

 private:
  void EraseProgressLine();

  const bool verbose_;
  const bool shows_progress_;
  std::mutex mutex_;
  std::string counter_;
  bool progress_visible_ = false;
};

}  // namespace ravelo::cli
