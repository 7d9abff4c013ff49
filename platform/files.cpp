#include "platform/files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/file_replacement.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo {
namespace {

std::optional<struct stat> Status(std::u16string_view path) {
  struct stat status;
  if (stat(WideToUtf8(path).c_str(), &status) != 0) return std::nullopt;
  return status;
}

std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  constexpr std::pair<mode_t, const char*> kKinds[] = {
      {S_IFCHR, "a device"},
      {S_IFBLK, "a device"},
      {S_IFIFO, "a pipe"},
      {S_IFSOCK, "a socket"},
  };
  const auto* kind =
      std::ranges::find(kKinds, mode & S_IFMT, &std::pair<mode_t, const char*>::first);
  return kind == std::end(kKinds) ? "not a regular file"
                                  : std::string("not a regular file but ") + kind->second;
}

bool CopyContents(int from, int to) {
  constexpr size_t kMostAtOnce = 1 << 30;
  for (;;) {
    const ssize_t copied = TEMP_FAILURE_RETRY(sendfile(to, from, nullptr, kMostAtOnce));
    if (copied <= 0) return copied == 0 || FailWithErrno();
  }
}

Descriptor OpenForReading(std::u16string_view path, int flags) {
  Descriptor file(open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
  struct stat status;
  if (!file && errno == ELOOP && (flags & O_NOFOLLOW) != 0) {
    Fail(kAccessDenied, "it is a link");
  } else if (!file || fstat(file.get(), &status) != 0) {
    FailWithErrno();
  } else if (!S_ISREG(status.st_mode)) {
    FailNoRegularFile(status.st_mode);
  } else {
    return file;
  }
  return {};
}

std::optional<std::string> ReadWhole(const Descriptor& file, size_t most) {
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0) return std::nullopt;
  if (static_cast<uint64_t>(status.st_size) > most) {
    SetLastError(kBufferOverflow, "the file is larger than any of its kind");
    return std::nullopt;
  }

  // The spare byte lets the read that finds the end go without growing the buffer.
  std::string bytes(status.st_size + 1, '\0');
  size_t size = 0;
  while (const ssize_t got =
             TEMP_FAILURE_RETRY(read(file.get(), bytes.data() + size, bytes.size() - size))) {
    if (got < 0) {
      FailWithErrno();
      return std::nullopt;
    }
    size += got;
    if (size > most) {
      SetLastError(kBufferOverflow, "the file is larger than any of its kind");
      return std::nullopt;
    }
    if (size == bytes.size()) bytes.resize(2 * size);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace

PathKind GetPathKind(std::u16string_view path) {
  const auto status = Status(path);
  if (status && S_ISREG(status->st_mode)) return PathKind::kFile;
  return status && S_ISDIR(status->st_mode) ? PathKind::kFolder : PathKind::kNone;
}

std::string WhyNoFile(std::u16string_view path) {
  const auto status = Status(path);
  return status ? NotAFile(status->st_mode) : "no such file";
}

bool IsSameFile(std::u16string_view a, std::u16string_view b) {
  const auto first = Status(a);
  const auto second = Status(b);
  return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

bool CanWrite(std::u16string_view path) { return access(WideToUtf8(path).c_str(), W_OK) == 0; }

bool IsOnNetwork(std::u16string_view path) {
  constexpr uint32_t kNetworkFileSystems[] = {NFS_SUPER_MAGIC,  SMB_SUPER_MAGIC,  SMB2_SUPER_MAGIC,
                                              CIFS_SUPER_MAGIC, CEPH_SUPER_MAGIC, AFS_SUPER_MAGIC,
                                              AFS_FS_MAGIC,     CODA_SUPER_MAGIC, V9FS_MAGIC};
  struct statfs status;
  return statfs(WideToUtf8(path).c_str(), &status) == 0 &&
         std::ranges::count(kNetworkFileSystems, static_cast<uint32_t>(status.f_type)) > 0;
}

bool CanReplace(std::u16string_view path) {
  return CanWrite(GetFolder(path) + u'.') && (CanWrite(path) || !IsFile(path));
}

bool CanOpenExclusively(std::u16string_view path) {
  if (!IsFile(path)) return false;
  const Descriptor file(open(WideToUtf8(path).c_str(), O_RDWR | O_CLOEXEC));
  return file && (flock(file.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
}

std::optional<FileInfo> GetFileInfo(std::u16string_view path) {
  struct statx status;
  const unsigned wanted = STATX_SIZE | STATX_MTIME | STATX_BTIME;
  if (statx(AT_FDCWD, WideToUtf8(path).c_str(), 0, wanted, &status) != 0) {
    FailWithErrno();
    return std::nullopt;
  }
  const statx_timestamp& created =
      status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime;
  return FileInfo{status.stx_size, created.tv_sec, status.stx_mtime.tv_sec};
}

bool FailNoRegularFile(unsigned mode) { return Fail(kAccessDenied, NotAFile(mode)); }

Descriptor OpenForReading(std::u16string_view path) { return OpenForReading(path, 0); }

std::optional<std::string> ReadFile(std::u16string_view path, size_t most) {
  return ReadWhole(OpenForReading(path, 0), most);
}

std::optional<std::string> ReadOwnFile(std::u16string_view path, size_t most) {
  return ReadWhole(OpenForReading(path, O_NOFOLLOW), most);
}

bool FailUnreadable(std::string_view what, std::u16string_view path, uint32_t code) {
  const bool missing = code == kFileNotFound || code == kPathNotFound;
  return Fail(code, std::string("the ")
                        .append(what)
                        .append(" \"")
                        .append(WideToUtf8(path))
                        .append(missing ? "\" is missing" : "\" cannot be read"));
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()));
    if (written < 0) return FailWithErrno();
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteFile(std::u16string_view path, std::string_view bytes, FileAccess access) {
  FileReplacement file(path, access);
  return file && WriteAll(file.descriptor(), bytes) && file.Commit();
}

bool CopyFile(std::u16string_view from, std::u16string_view to, FileAccess access) {
  const Descriptor source = OpenForReading(from);
  if (!source) return false;
  FileReplacement copy(to, access);
  return copy && CopyContents(source.get(), copy.descriptor()) && copy.Commit();
}

void CopyModificationTime(std::u16string_view from, std::u16string_view to) {
  if (const auto status = Status(from)) {
    const timespec times[] = {{.tv_nsec = UTIME_OMIT}, status->st_mtim};
    utimensat(AT_FDCWD, WideToUtf8(to).c_str(), times, 0);
  }
}

bool CreateNewFile(std::u16string_view path, std::string_view bytes) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const Descriptor file(open(WideToUtf8(path).c_str(), flags, DEFFILEMODE));
  if (!file) return FailWithErrno();
  if (WriteAll(file.get(), bytes)) return true;
  RemoveFile(path);
  return false;
}

bool CreateNewFolder(std::u16string_view path) {
  return mkdir(WideToUtf8(path).c_str(), ACCESSPERMS) == 0 || FailWithErrno();
}

bool CreateFolders(std::u16string_view path) {
  std::error_code error;
  std::filesystem::create_directories(WideToUtf8(path), error);
  errno = error.value();
  return !error || FailWithErrno();
}

Descriptor LockFolder(std::u16string_view folder) {
  Descriptor lock(open(WideToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (lock && TEMP_FAILURE_RETRY(flock(lock.get(), LOCK_EX)) == 0) return lock;
  FailWithErrno();
  return {};
}

bool RemoveFile(std::u16string_view path) { return unlink(WideToUtf8(path).c_str()) == 0; }

void RemoveFileIfEmpty(std::u16string_view path) {
  const auto status = Status(path);
  if (status && S_ISREG(status->st_mode) && status->st_size == 0) RemoveFile(path);
}

}  // namespace ravelo
