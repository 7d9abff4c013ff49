#include "platform/file_replacement.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "platform/trusted_path.h"

namespace ravelo {
namespace {

// Where the caller's own links lead, when something is there. A link of another user, or one that
// leads nowhere, is replaced itself: nobody else decides which file a result takes the place of.
// Each link is judged and read through one descriptor, so it cannot be swapped in between.
std::string FollowOwnLinks(const std::string& path) {
  std::string followed = path;
  for (int links = 0; links < kMostLinksOnAPath; ++links) {
    const Descriptor link(open(followed.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!link || fstat(link.get(), &status) != 0) return path;
    if (!S_ISLNK(status.st_mode) || status.st_uid != geteuid()) return followed;
    char text[PATH_MAX];
    const ssize_t size = readlinkat(link.get(), "", text, sizeof text);
    if (size <= 0 || size == sizeof text) return followed;
    const std::string_view leads_to(text, size);
    followed = leads_to.front() == '/'
                   ? std::string(leads_to)
                   : followed.substr(0, followed.rfind('/') + 1).append(leads_to);
  }
  return path;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1) + '.'; }

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string InterimName() {
  thread_local std::mt19937_64 random(std::random_device{}());
  return fmt::format("ravelo-{}-{:x}", getpid(), random());
}

// Rights that another user gave a file where the caller's result goes are no wish of the caller's:
// only the caller's own files, and those of the folder's owner, hand theirs on.
bool KeepsRightsOf(const struct stat& old, int folder) {
  struct stat status;
  return old.st_uid == geteuid() || (fstat(folder, &status) == 0 && status.st_uid == old.st_uid);
}

bool Link(int descriptor, int folder, const std::string& name) {
  const std::string self = fmt::format("/proc/self/fd/{}", descriptor);
  return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool CanLinkDescriptors() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

}  // namespace

FileReplacement::FileReplacement(std::u16string_view target, FileAccess access)
    : target_(FollowOwnLinks(WideToUtf8(target))) {
  if (!Open(access)) file_ = {};
}

FileReplacement::~FileReplacement() {
  if (!interim_name_.empty()) unlinkat(folder_.get(), interim_name_.c_str(), 0);
}

bool FileReplacement::Open(FileAccess access) {
  if (target_.empty()) return Fail(kPathNotFound);
  folder_ = OpenOnTrustedLinks(FolderOf(target_));
  struct stat folder;
  if (!folder_) return false;
  if (fstat(folder_.get(), &folder) != 0) return FailWithErrno();
  if (!S_ISDIR(folder.st_mode)) {
    return Fail(kPathNotFound, target_.substr(0, target_.rfind('/')) + " is no folder");
  }
  name_ = NameOf(target_);
  struct stat old;
  // A link that stays is no file to keep the rights of: the result takes its place.
  const bool exists = fstatat(folder_.get(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                      !S_ISLNK(old.st_mode);
  if (exists && !S_ISREG(old.st_mode)) return FailNoRegularFile(old.st_mode);
  replaces_user_data_ = exists && old.st_size > 0 && !IsOwnState(Utf8ToWide(target_));

  const mode_t mode = access == FileAccess::kOwnerOnly ? S_IRUSR | S_IWUSR : DEFFILEMODE;
  if (CanLinkDescriptors()) {
    file_ = Descriptor(openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  }
  if (!file_) {
    const std::string name = InterimName();
    file_ = Descriptor(
        openat(folder_.get(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
    if (!file_) return FailWithErrno();
    interim_name_ = name;
  }
  if (exists && access == FileAccess::kUsual && KeepsRightsOf(old, folder_.get())) {
    // Only root may give a file away, and some file systems have no rights: neither is a failure.
    [[maybe_unused]] const int kept = fchown(file_.get(), old.st_uid, old.st_gid);
    fchmod(file_.get(), (old.st_mode & ACCESSPERMS) | S_IWUSR);
  }
  return true;
}

bool FileReplacement::TakeInterimName() {
  const std::string name = InterimName();
  if (!Link(file_.get(), folder_.get(), name)) return FailWithErrno();
  interim_name_ = name;
  return true;
}

bool FileReplacement::Commit() {
  // The old contents go for good, so the new ones must be on the disk first.
  if (replaces_user_data_ && fdatasync(file_.get()) != 0) return FailWithErrno();
  // A network file system reports failed writes when a descriptor is closed.
  if (const int spare = dup(file_.get()); spare >= 0 && close(spare) != 0) return FailWithErrno();

  if (interim_name_.empty()) {
    if (Link(file_.get(), folder_.get(), name_)) return true;
    if (!TakeInterimName()) return false;
  }
  // Renaming over a file makes some file systems write the new one out at once, which is wasted on
  // a temporary file. After an exchange, the old file goes with the interim name.
  const int folder = folder_.get();
  if (!replaces_user_data_ &&
      renameat2(folder, interim_name_.c_str(), folder, name_.c_str(), RENAME_EXCHANGE) == 0) {
    return true;
  }
  if (renameat(folder, interim_name_.c_str(), folder, name_.c_str()) != 0) return FailWithErrno();
  interim_name_.clear();
  return true;
}

}  // namespace ravelo
