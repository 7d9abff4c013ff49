#include "platform/folders.h"

#include <dlfcn.h>
#include <fmt/core.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trusted_path.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

std::u16string AsFolder(const fs::path& path) {
  return WithFinalSeparator(Utf8ToWide(path.native()));
}

fs::path RealFolderOf(const char* file) {
  std::error_code error;
  return fs::canonical(file, error).parent_path();
}

std::optional<fs::path> FolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::error_code error;
  return fs::absolute(value, error);
}

bool OthersMayWrite(const struct stat& status) {
  return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A folder above the user's folder may belong to root, and a sticky one (like /tmp) may be shared:
// its other users can then add names but cannot move or replace the user's own.
std::string WhyFolderAboveIsUnsafe(const std::string& folder, const struct stat& status) {
  if (!S_ISDIR(status.st_mode)) return fmt::format("\"{}\", which is not a folder", folder);
  if (status.st_uid != 0 && status.st_uid != geteuid()) {
    return fmt::format("\"{}\", which belongs to another user", folder);
  }
  if (OthersMayWrite(status) && (status.st_mode & S_ISVTX) == 0) {
    return fmt::format("\"{}\", to which others may write", folder);
  }
  return {};
}

// Walks the path to a folder as the system resolves it, links and all, so that each folder that
// decides where it leads is checked. Returns what is wrong, or nothing.
std::string WhyFoldersOnTheWayAreUnsafe(const fs::path& path) {
  std::vector<std::string> rest;  // What is left to walk, the next step last.
  for (const fs::path& part : path.relative_path()) rest.push_back(part);
  std::ranges::reverse(rest);
  std::string folder = "/";
  struct stat status;
  if (lstat("/", &status) != 0) return "\"/\", which cannot be examined";
  std::string problem = WhyFolderAboveIsUnsafe(folder, status);
  for (int links = 0; problem.empty() && !rest.empty();) {
    const std::string name = std::move(rest.back());
    rest.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      folder = fs::path(folder).parent_path();
      continue;
    }
    const std::string next = (fs::path(folder) / name).native();
    if (lstat(next.c_str(), &status) != 0) return fmt::format("\"{}\", which is missing", next);
    if (S_ISLNK(status.st_mode)) {
      std::error_code error;
      const fs::path target = fs::read_symlink(next, error);
      if (error || ++links > kMostLinksOnAPath) {
        return fmt::format("\"{}\", which cannot be followed", next);
      }
      std::vector<std::string> parts(target.begin(), target.end());
      rest.insert(rest.end(), parts.rbegin(), parts.rend());
      if (target.is_absolute()) folder = "/";
      continue;
    }
    problem = WhyFolderAboveIsUnsafe(next, status);
    folder = next;
  }
  return problem;
}

// Another user who can change what a folder holds can plant settings and programs in it, or swap a
// draft for a link to a file of the user's. Returns why that could happen, or nothing.
std::string WhyFolderIsUnsafe(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) {
    return fmt::format("the folder \"{}\" cannot be made", path.native());
  }
  if (!S_ISDIR(status.st_mode)) return fmt::format("\"{}\" is not a folder", path.native());
  if (status.st_uid != geteuid()) {
    return fmt::format("the folder \"{}\" belongs to another user", path.native());
  }
  if (OthersMayWrite(status)) {
    return fmt::format("others may write to the folder \"{}\"", path.native());
  }
  if (std::string above = WhyFoldersOnTheWayAreUnsafe(path.parent_path()); !above.empty()) {
    return fmt::format("the folder \"{}\" lies in {}", path.native(), above);
  }
  return {};
}

// Missing folders are made private, as the folders above the user's own should be too, and nothing
// is made where another user could take it over.
std::string MakePrivateFolder(const fs::path& path) {
  fs::path existing = path;
  struct stat status;
  while (lstat(existing.c_str(), &status) != 0 && existing.has_relative_path()) {
    existing = existing.parent_path();
  }
  if (existing != path) {
    if (std::string above = WhyFoldersOnTheWayAreUnsafe(existing); !above.empty()) {
      return fmt::format("the folder \"{}\" would lie in {}", path.native(), above);
    }
    fs::path made = "/";
    for (const fs::path& part : path.relative_path()) {
      made /= part;
      if (mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) break;
    }
  }
  std::string problem = WhyFolderIsUnsafe(path);
  // What others may read stays theirs to read, but nothing new is shown to them.
  if (problem.empty() && lstat(path.c_str(), &status) == 0 &&
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    chmod(path.c_str(), S_IRWXU);
  }
  return problem;
}

fs::path HomeFolder() {
  if (const auto home = FolderFromEnvironment("HOME")) return *home;
  const passwd* user = getpwuid(geteuid());
  return user ? user->pw_dir : "/";
}

fs::path UserFolderPath(const char* name, const char* xdg_variable, const char* xdg_default) {
  const auto home = FolderFromEnvironment("RAVELO_HOME");
  return home ? *home / name
              : FolderFromEnvironment(xdg_variable).value_or(HomeFolder() / xdg_default) / "ravelo";
}

fs::path UserDataPath() { return UserFolderPath("config", "XDG_CONFIG_HOME", ".config"); }

fs::path StatePath() { return UserFolderPath("state", "XDG_STATE_HOME", ".local/state"); }

// Someone else's /tmp/ravelo-UID is left to them. The folder is made.
fs::path TempPath() {
  if (!FolderFromEnvironment("RAVELO_HOME")) {
    fs::path path =
        FolderFromEnvironment("TMPDIR").value_or("/tmp") / ("ravelo-" + std::to_string(geteuid()));
    if (MakePrivateFolder(path).empty()) return path;
  }
  fs::path path = UserFolderPath("tmp", "XDG_CACHE_HOME", ".cache");
  MakePrivateFolder(path);
  return path;
}

bool FailUntrusted(const std::string& problem) {
  return Fail(kAccessDenied, problem + ", so nothing is kept there");
}

std::u16string UserFolder(const fs::path& path) {
  MakePrivateFolder(path);
  return AsFolder(path);
}

fs::path FindInstallFolder() {
  Dl_info library{};
  dladdr(reinterpret_cast<void*>(&InstallFolder), &library);
  return RealFolderOf(library.dli_fname) / "ravelo";
}

fs::path FindHostExecutableFolder() {
  const fs::path folder = RealFolderOf("/proc/self/exe");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the loader hands the name over as a number.
  return folder.empty() ? RealFolderOf(reinterpret_cast<char*>(getauxval(AT_EXECFN))) : folder;
}

}  // namespace

std::u16string HostExecutableFolder() {
  static const std::u16string folder = AsFolder(FindHostExecutableFolder());
  return folder;
}

std::u16string InstallFolder() {
  static const std::u16string folder = AsFolder(FindInstallFolder());
  return folder;
}

std::u16string CommonDataFolder() { return InstallFolder() + u"data/"; }

std::u16string UserDataFolder() { return UserFolder(UserDataPath()); }

std::u16string StateFolder() { return UserFolder(StatePath()); }

std::u16string TempFolder() { return AsFolder(TempPath()); }

bool CheckUserFolders() {
  for (const fs::path& folder : {UserDataPath(), StatePath(), TempPath()}) {
    if (const std::string problem = MakePrivateFolder(folder); !problem.empty()) {
      return FailUntrusted(problem);
    }
  }
  return true;
}

bool CheckOwnFolder(std::u16string_view folder) {
  std::string path = WideToUtf8(folder);
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  const std::string problem = WhyFolderIsUnsafe(path);
  return problem.empty() || FailUntrusted(problem);
}

std::u16string DesktopFolder() {
  std::error_code missing;
  const fs::path desktop = HomeFolder() / "Desktop";
  return AsFolder(fs::is_directory(desktop, missing) ? desktop : HomeFolder());
}

bool IsOwnState(std::u16string_view path) {
  return path.starts_with(TempFolder()) || path.starts_with(StateFolder());
}

}  // namespace ravelo
