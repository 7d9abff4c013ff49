#include "platform/folders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/paths.h"
#include "platform/text.h"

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

// In a folder that others can write to, the name may have been taken with bad intent.
bool MakePrivateFolder(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    mkdir(path.c_str(), S_IRWXU);
    if (lstat(path.c_str(), &status) != 0) return false;
  }
  if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid()) return false;
  return (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 || chmod(path.c_str(), S_IRWXU) == 0;
}

fs::path HomeFolder() {
  if (const auto home = FolderFromEnvironment("HOME")) return *home;
  const passwd* user = getpwuid(geteuid());
  return user ? user->pw_dir : "/";
}

std::u16string UserFolder(const char* name, const char* xdg_variable, const char* xdg_default) {
  const auto home = FolderFromEnvironment("RAVELO_HOME");
  const fs::path path =
      home ? *home / name
           : FolderFromEnvironment(xdg_variable).value_or(HomeFolder() / xdg_default) / "ravelo";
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

std::u16string UserDataFolder() { return UserFolder("config", "XDG_CONFIG_HOME", ".config"); }

std::u16string StateFolder() { return UserFolder("state", "XDG_STATE_HOME", ".local/state"); }

std::u16string TempFolder() {
  if (!FolderFromEnvironment("RAVELO_HOME")) {
    const fs::path path =
        FolderFromEnvironment("TMPDIR").value_or("/tmp") / ("ravelo-" + std::to_string(geteuid()));
    if (MakePrivateFolder(path)) return AsFolder(path);
  }
  return UserFolder("tmp", "XDG_CACHE_HOME", ".cache");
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
