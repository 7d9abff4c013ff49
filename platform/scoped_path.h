#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ravelo {

// Owns a temporary file, or a folder with all that is in it, and removes it on every way out. An
// empty path owns nothing and tests false.
class ScopedPath {
 public:
  ScopedPath() = default;
  explicit ScopedPath(std::u16string path) : path_(std::move(path)) {}
  ScopedPath(ScopedPath&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  ScopedPath& operator=(ScopedPath other) noexcept {
    path_.swap(other.path_);
    return *this;
  }
  ~ScopedPath();

  explicit operator bool() const { return !path_.empty(); }
  const std::u16string& path() const { return path_; }

 private:
  std::u16string path_;
};

// The folder, inside the temporary folder, of the files that jobs make for their own use and
// remove, and of nothing else: results that go to the temporary folder never go there, so that none
// of them can be taken for a draft. It is made when needed; empty, with the last error set, when it
// cannot be.
std::u16string DraftFolder();

// A new, empty folder inside the draft folder, with a final separator. Failure sets the last error.
ScopedPath MakeScratchFolder();

}  // namespace ravelo
