#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/scoped_path.h"
#include "ravelo/pellix.h"

namespace ravelo::pellix {

// The programs that work on one source, in a scratch folder that goes with the object. A program
// that overruns the time limit is ended. Every failure sets the last error, with its reason.
class Conversion {
 public:
  // Tests false when the source cannot be read or is empty.
  Conversion(std::u16string_view source, PellixProgressProc progress, void* context);

  explicit operator bool() const { return static_cast<bool>(folder_); }

  // An absolute path, which no program takes for an option.
  const std::string& source() const { return source_; }
  // The path of a file in the scratch folder.
  std::u16string Scratch(std::string_view name) const;
  // It grows with the size of the source.
  Duration time_limit() const { return time_limit_; }

  void Report(const std::string& text) const;

  // Runs a program to its end; of its messages, only the last are kept.
  std::optional<ProcessResult> Run(Command command) const;

  // Runs one of our helpers (common/helper.h), which may be silent for `patience` time limits.
  bool RunHelper(std::string_view name, std::vector<std::string> arguments, int patience = 1) const;

 private:
  // Hands what the program writes to the descriptors named by `outlets` to `listen`, which says
  // whether the time starts anew. Returns the exit status.
  std::optional<int> Watch(Command command, std::initializer_list<int Command::*> outlets,
                           Duration limit,
                           const std::function<bool(std::string_view)>& listen) const;

  std::string source_;
  PellixProgressProc progress_;
  void* context_;
  Duration time_limit_{};
  ScopedPath folder_;
};

}  // namespace ravelo::pellix
