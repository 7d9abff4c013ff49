/*
 * Reads an image file by explicit offsets through an open descriptor. The size is measured once at
 * opening and bounds the reads, while Identity asks the system afresh. Both forms of ReadAt end in
 * one pread loop, and Bytes keeps what they give it.
 */
#include "imaging/kit_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "imaging/kit_error.h"
#include "platform/files.h"
#include "platform/last_error.h"

namespace ravelo {

size_t KitSource::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  size_t done = 0;
  // One pread may return less than it was asked for, so the loop goes on until the count is
  // reached, the file ends or an error comes.
  while (done < count && offset < size_) {
    const ssize_t got = TEMP_FAILURE_RETRY(pread(file_.get(), static_cast<char*>(buffer) + done,
                                                 count - done, static_cast<off_t>(offset + done)));
    if (got <= 0) break;
    done += got;
  }
  return done;
}

std::string KitSource::ReadAt(uint64_t offset, size_t count) const {
  // A count from a damaged header cannot make this allocate more than the file's size.
  std::string bytes(std::min<uint64_t>(count, size_), '\0');
  bytes.resize(ReadAt(offset, bytes.data(), bytes.size()));
  return bytes;
}

std::optional<FileIdentity> KitSource::Identity() const {
  constexpr int64_t kNanoseconds = 1'000'000'000;
  struct stat status;
  if (fstat(file_.get(), &status) != 0) return std::nullopt;
  return FileIdentity{
      .device = status.st_dev,
      .inode = status.st_ino,
      .size = static_cast<uint64_t>(status.st_size),
      .modified_ns = status.st_mtim.tv_sec * kNanoseconds + status.st_mtim.tv_nsec,
      .changed_ns = status.st_ctim.tv_sec * kNanoseconds + status.st_ctim.tv_nsec,
  };
}

std::string_view KitSource::Bytes() const {
  // The view points into the kept string, so it must not outlive this object. A short read is kept
  // too.
  if (!bytes_) bytes_ = ReadAt(0, size_);
  return *bytes_;
}

std::optional<KitSource> KitOpenFileSource(std::u16string_view path) {
  Descriptor file = OpenForReading(path);
  if (!file) {
    KitSetLastError({KitError::kOpenFailed, LastError().detail});
    return std::nullopt;
  }
  // A descriptor that cannot seek gives -1, which becomes an empty source.
  const off_t size = lseek(file.get(), 0, SEEK_END);
  return KitSource(std::move(file), std::max<off_t>(size, 0));
}

}  // namespace ravelo
