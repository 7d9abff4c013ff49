#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo {

// Tells one content of a file from another. A file that is written changes its times, and one put
// in its place has another inode.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;

  bool operator==(const FileIdentity&) const = default;
};

// An open image file, for one thread. It has no position: every reader says where it reads.
class KitSource {
 public:
  KitSource(Descriptor file, uint64_t size) : file_(std::move(file)), size_(size) {}

  uint64_t size() const { return size_; }

  // The file's as it is now; nothing when it cannot be told.
  std::optional<FileIdentity> Identity() const;

  // These give less than was asked for at the end of the file or on a read error.
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;
  std::string ReadAt(uint64_t offset, size_t count) const;

  // The whole file, read on first need and kept.
  std::string_view Bytes() const;

 private:
  Descriptor file_;
  uint64_t size_;
  mutable std::optional<std::string> bytes_;
};

std::optional<KitSource> KitOpenFileSource(std::u16string_view path);

}  // namespace ravelo
