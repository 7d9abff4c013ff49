/*
 * Creates an empty file for each claimed name and records its device and inode, by which the
 * clean-up later tells an untouched claim from a result that replaced it.
 */
#include "host/cli/name_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo::cli {

bool NameClaims::Take(const std::u16string& path) {
  std::string name = WideToUtf8(path);
  // O_EXCL makes the creation fail when the name exists, even as a dangling link, so nothing
  // already there is opened.
  const Descriptor file(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE));
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0) return FailWithErrno();
  claims_.push_back({std::move(name), status.st_dev, status.st_ino});
  return true;
}

// A result takes the place of its claim, so a used name holds another file.
void NameClaims::RemoveUnused() {
  for (const Claim& claim : claims_) {
    struct stat status;
    // With lstat a link now at the name is judged itself, not by its target.
    if (lstat(claim.path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0 &&
        status.st_dev == claim.device && status.st_ino == claim.inode) {
      unlink(claim.path.c_str());
    }
  }
  claims_.clear();
}

}  // namespace ravelo::cli
