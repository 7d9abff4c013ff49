// Whole files and folders. Unless said otherwise, a call that fails sets the last error.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo {

enum class PathKind { kNone, kFile, kFolder };

// Who may read a file that is written. kUsual keeps the rights of the file that it replaces, when
// that is the caller's own or its folder's owner's.
enum class FileAccess { kUsual, kOwnerOnly };

struct FileInfo {
  uint64_t size;
  std::time_t created;
  std::time_t modified;
};

// Questions, which leave the last error alone. Devices and pipes are not files, and two paths name
// the same file when they lead to the same device and inode.
PathKind GetPathKind(std::u16string_view path);
inline bool IsFile(std::u16string_view path) { return GetPathKind(path) == PathKind::kFile; }
// For a path that names no regular file: "no such file", or what stands there instead.
std::string WhyNoFile(std::u16string_view path);
bool IsSameFile(std::u16string_view a, std::u16string_view b);
bool CanWrite(std::u16string_view path);
bool IsOnNetwork(std::u16string_view path);
// Whether neither the file, if there is one, nor its folder is read-only. The calls that replace a
// file do not ask.
bool CanReplace(std::u16string_view path);
// Whether the file can be read and written, and no other program has locked it.
bool CanOpenExclusively(std::u16string_view path);

std::optional<FileInfo> GetFileInfo(std::u16string_view path);

// Sets the last error for a path that is there but is no regular file (`mode` as stat gives it), in
// words that say what it is instead. Returns false.
bool FailNoRegularFile(unsigned mode);
// Opens a regular file; anything else is refused without blocking.
Descriptor OpenForReading(std::u16string_view path);
// A file of more than `most` bytes is refused with kBufferOverflow.
std::optional<std::string> ReadFile(std::u16string_view path, size_t most = SIZE_MAX);
// For the files that Ravelo keeps for itself, which it never makes links: a link is refused.
std::optional<std::string> ReadOwnFile(std::u16string_view path, size_t most);
// Sets the last error to `code`, the failure to open or read a file, and names the file: `the WHAT
// "PATH" is missing`, or `... cannot be read`, as `code` says. Returns false.
bool FailUnreadable(std::string_view what, std::u16string_view path, uint32_t code);
bool WriteAll(int descriptor, std::string_view bytes);

// These leave the old file or the whole new one, never a part.
bool WriteFile(std::u16string_view path, std::string_view bytes,
               FileAccess access = FileAccess::kUsual);
bool CopyFile(std::u16string_view from, std::u16string_view to,
              FileAccess access = FileAccess::kUsual);

// Makes a copy as old as its original, where the file system allows. Leaves the last error alone.
void CopyModificationTime(std::u16string_view from, std::u16string_view to);

// Takes a name: of all threads and processes that try, one succeeds; the others get kFileExists.
bool CreateNewFile(std::u16string_view path, std::string_view bytes = {});
bool CreateNewFolder(std::u16string_view path);

// Makes the folder and its missing parents; an existing folder is fine.
bool CreateFolders(std::u16string_view path);

// Waits until no other thread or process holds the folder's lock, and holds it until the descriptor
// is closed. It guards files that are replaced when they change, which cannot carry a lock.
Descriptor LockFolder(std::u16string_view folder);

// Clean-up, which leaves the last error alone.
bool RemoveFile(std::u16string_view path);
void RemoveFileIfEmpty(std::u16string_view path);

}  // namespace ravelo
