/*
 * Opens a setting-set file through the dialog module and finds sets in it by title. The
 * constructor owns the handle that the other methods work on, and Find and Edit both go through
 * IndexOf to turn a title into the module's index.
 */
#include "host/cli/setting_sets.h"

#include <fmt/format.h>

#include <algorithm>

#include "host/cli/exit_status.h"
#include "host/cli/reasons.h"
#include "host/cli/user_settings.h"
#include "platform/text.h"

namespace ravelo::cli {

// path_ is declared before handle_ and so is ready when the handle's initializer reads it.
SettingSets::SettingSets(const std::string& path)
    : path_(path.empty() ? WideToUtf8(UserSetsFile()) : path),
      handle_(InitSetDlg(Utf8ToWide(path_).c_str(), DefaultSetsFile().c_str()), UnInitSetDlg) {
  if (!handle_) throw CommandError(WithLastError(path_ + ": the setting sets cannot be read"));
  // A handle may come with an error set: the file was opened, but something in it was left out.
  if (GetLastError() != 0) problems_ = ReasonInWords(LastError());
}

std::vector<std::string> SettingSets::Titles() const {
  std::vector<std::string> titles;
  for (int i = 0; i < GetSetCount(handle_.get()); ++i) {
    char16_t title[kMaxPath];
    // Set anew for each title, since the call gets its address and may change it.
    int size = kMaxPath;
    titles.push_back(WideToUtf8(TextOrEmpty(GetSetName(handle_.get(), i, title, &size))));
  }
  return titles;
}

int SettingSets::IndexOf(const std::optional<std::string>& title) const {
  const std::vector<std::string> titles = Titles();
  if (titles.empty()) throw CommandError(path_ + ": the file holds no setting set");
  if (!title) return 0;

  // An exact match goes first, so that with sets "Draft" and "draft" each can still be chosen.
  auto found = std::ranges::find(titles, *title);
  if (found == titles.end()) {
    found = std::ranges::find(titles, ToLower(Utf8ToWide(*title)),
                              [](const std::string& each) { return ToLower(Utf8ToWide(each)); });
  }
  if (found != titles.end()) return static_cast<int>(found - titles.begin());
  throw CommandError(fmt::format("there is no setting set \"{}\"; the sets are: {}", *title,
                                 fmt::join(titles, ", ")),
                     kWrongUsage);
}

const BatchSetData& SettingSets::Find(const std::optional<std::string>& title) const {
  return *GetSetData(handle_.get(), IndexOf(title));
}

void SettingSets::Edit(const std::optional<std::string>& title) {
  SetSelect(handle_.get(), IndexOf(title));
  EditIniSet(handle_.get(), nullptr);
}

}  // namespace ravelo::cli
