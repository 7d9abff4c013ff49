#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ravelo/dialogs.h"

namespace ravelo::cli {

// A setting-set file, as the module reads it. Failures throw CommandError.
class SettingSets {
 public:
  // An empty path is the user's file.
  explicit SettingSets(const std::string& path);

  std::vector<std::string> Titles() const;

  // What loading the file had to leave out, in words; empty when nothing.
  const std::string& problems() const { return problems_; }

  // The set of that title, in any letter case; without a title, the first.
  const BatchSetData& Find(const std::optional<std::string>& title) const;

  // Shows the dialog with that set selected.
  void Edit(const std::optional<std::string>& title);

 private:
  int IndexOf(const std::optional<std::string>& title) const;

  std::string path_;
  std::string problems_;
  std::unique_ptr<SetDlg, decltype(&UnInitSetDlg)> handle_;
};

}  // namespace ravelo::cli
