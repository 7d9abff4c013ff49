/*
 * Chooses a file name for each result from the user's destination settings while sparing the
 * sources and earlier results. Next asks the module for a path, swaps a spared one for a numbered
 * name that it claims on disk, and adds the outcome to the spared set. That set holds resolved
 * paths, so one file reached by two spellings or through a link counts once.
 */
#include "host/cli/stored_destinations.h"

#include <filesystem>

#include "host/cli/exit_status.h"
#include "host/cli/user_settings.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

// An inode would not do: a result replaces the file that held its name.
std::string RealPath(const std::u16string& path) {
  std::error_code ignored;
  // When the path cannot be resolved, the result is an empty string rather than an exception.
  return std::filesystem::canonical(WideToUtf8(path), ignored);
}

}  // namespace

DestinationHandle OpenUserDestination() {
  return {InitDestDlg(UserDestinationFile().c_str(), nullptr), UnInitDestDlg};
}

StoredDestinations::StoredDestinations(const std::vector<std::u16string>& sources, bool ask)
    : ask_(ask) {
  // Checked before any work starts, so that a batch does not stop halfway at a question nobody can
  // see.
  if ((ask || GetNamingMode(settings_.get()) == kNamingAsk) && !HasDisplay()) {
    throw CommandError("there is no display to ask where the results go; name a folder with -o");
  }
  for (const std::u16string& source : sources) spared_.insert(RealPath(source));
  spared_.erase("");  // A source that has gone meanwhile.
}

// In the mail mode the module deletes an earlier file of the result's name, taking it for sent.
std::u16string StoredDestinations::NameToAskWith(const std::u16string& source) const {
  if (ask_ || GetNamingMode(settings_.get()) != kNamingMail) return source;
  const std::u16string plain = TempFolder() + GetFileTitleFromPath(source) + u".pdf";
  int number = 0;
  while (spared_.contains(RealPath(NumberedPath(plain, number)))) ++number;
  // The number found for the result is put on the source's name, from which the module derives the
  // result's.
  return NumberedPath(source, number);
}

std::u16string StoredDestinations::Next(const std::u16string& source) {
  const std::u16string name = NameToAskWith(source);
  char16_t answer[kMaxPath];
  std::u16string path =
      GetDestPath(settings_.get(), name.c_str(), answer, kMaxPath, ask_ ? this : nullptr);
  if (path.empty()) {
    // An empty path without an error gets one here, because callers rely on the last error being
    // set.
    if (GetLastError() == 0) SetLastError(kGeneralFailure, "no name was chosen for the result");
    return {};
  }
  // A result may still replace its own source; only the other spared files force a new name.
  if (spared_.contains(RealPath(path)) && !IsSameFile(path, source)) path = TakeNumberedName(path);
  if (!path.empty()) spared_.insert(RealPath(path));
  return path;
}

std::u16string StoredDestinations::TakeNumberedName(const std::u16string& path) {
  // Taking the name is itself the test, which leaves no gap for another command. If numbers 1 and
  // 2 exist, 3 is taken; any failure other than an existing file ends the search.
  for (int number = 1;; ++number) {
    std::u16string numbered = NumberedPath(path, number);
    if (claims_.Take(numbered)) return numbered;
    if (GetLastError() != kFileExists) return {};
  }
}

}  // namespace ravelo::cli
