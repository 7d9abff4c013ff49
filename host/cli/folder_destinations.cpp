#include "host/cli/folder_destinations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/cli/exit_status.h"
#include "host/cli/reasons.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

// A link that leads nowhere has the name too.
bool Exists(const std::u16string& path) {
  struct stat status;
  return lstat(WideToUtf8(path).c_str(), &status) == 0;
}

// The folder and those above it that are not there yet, the deepest first.
std::vector<std::string> MissingFolders(const std::string& folder) {
  std::vector<std::string> missing;
  std::filesystem::path path = std::filesystem::absolute(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();  // It ended in a separator.
  for (; !path.empty() && !Exists(Utf8ToWide(path.native())); path = path.parent_path()) {
    missing.push_back(path.native());
    if (path == path.parent_path()) break;
  }
  return missing;
}

// Only an empty folder goes, so one that another command has used meanwhile stays.
void RemoveEmpty(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) rmdir(folder.c_str());
}

}  // namespace

FolderDestinations::FolderDestinations(const std::string& folder, bool overwrite,
                                       const std::vector<std::u16string>& sources)
    : folder_(WithFinalSeparator(Utf8ToWide(folder))),
      overwrite_(overwrite),
      made_(MissingFolders(WideToUtf8(folder_))) {
  if (!CreateFolders(folder_)) {
    RemoveEmpty(made_);
    throw CommandError(WithLastError(folder + ": the folder cannot be made"));
  }
  if (overwrite) {
    for (const std::u16string& source : sources) sources_.insert(IdOf(source));
  }
}

FolderDestinations::~FolderDestinations() {
  claims_.RemoveUnused();
  RemoveEmpty(made_);
}

std::u16string FolderDestinations::Next(const std::u16string& source) {
  const std::u16string title = GetFileTitleFromPath(source);
  std::u16string name = title + u".pdf";
  while (!Take(name, source)) name = title + u'_' + IntToWString(++last_number_[title]) + u".pdf";
  return folder_ + name;
}

FolderDestinations::FileId FolderDestinations::IdOf(const std::u16string& path) {
  struct stat status {};
  stat(WideToUtf8(path).c_str(), &status);
  return {status.st_dev, status.st_ino};
}

bool FolderDestinations::Take(const std::u16string& name, const std::u16string& source) {
  const std::u16string path = folder_ + name;
  // A name that cannot be created for another reason goes to the job, which says why.
  if (!overwrite_) return claims_.Take(path) || GetLastError() != kFileExists;
  const bool is_another_source =
      Exists(path) && sources_.contains(IdOf(path)) && !IsSameFile(path, source);
  if (is_another_source || !overwritten_.insert(name).second) return false;
  const LastErrorKeeper keeper;
  claims_.Take(path);
  return true;
}

}  // namespace ravelo::cli
