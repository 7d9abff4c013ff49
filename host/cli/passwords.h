#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravelo::cli {

// The passwords to try on protected sources: those of a file, or else what the user types at a
// terminal, or else none.
class Passwords {
 public:
  // `file` may be empty. Throws CommandError when it cannot be read.
  explicit Passwords(const std::string& file);

  // The next password after a refusal, and otherwise the first; nothing when there are no more.
  std::optional<std::string> Next(const std::string& document);
  void NoteRefusal() { refused_ = true; }

 private:
  std::optional<std::vector<std::string>> listed_;
  size_t next_ = 0;
  bool refused_ = false;
};

}  // namespace ravelo::cli
