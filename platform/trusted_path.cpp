/*
 * Walks a path one step at a time, keeping the steps still to come on a stack and the place
 * reached so far in a descriptor. A link is never left to the system to follow: its owner is
 * checked first, and then its text goes onto the stack as further steps, so a link inside a link
 * meets the same check.
 */
#include "platform/trusted_path.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/last_error.h"

namespace ravelo {
namespace {

// The steps of a path, the first last, so that the steps of a link can be put in the place of one.
void PushSteps(std::string_view path, std::vector<std::string>& steps) {
  std::vector<std::string> these;
  // The steps of "a/b" are pushed as "b", "a", so that "a" is on top. A leading, doubled or
  // trailing slash gives an empty step, which the walk skips.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    these.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  steps.insert(steps.end(), these.rbegin(), these.rend());
}

}  // namespace

Descriptor OpenOnTrustedLinks(const std::string& path) {
  const std::string_view shown =
      path.ends_with("/.") ? std::string_view(path).substr(0, path.size() - 2) : path;
  std::vector<std::string> steps;
  PushSteps(path, steps);
  Descriptor at(open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (int links = 0; at && !steps.empty();) {
    const std::string step = std::move(steps.back());
    steps.pop_back();
    if (step.empty() || step == ".") continue;
    // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, so the owner check and
    // readlinkat below both speak of this one link.
    Descriptor next(openat(at.get(), step.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!next || fstat(next.get(), &status) != 0) {
      FailWithErrno();
      return {};
    }
    if (!S_ISLNK(status.st_mode)) {
      at = std::move(next);
      continue;
    }
    struct stat holder;
    if (fstat(at.get(), &holder) != 0) {
      FailWithErrno();
      return {};
    }
    if (status.st_uid != geteuid() && status.st_uid != 0 && status.st_uid != holder.st_uid) {
      Fail(kAccessDenied, fmt::format("the way to {} passes a link of another user's", shown));
      return {};
    }
    char text[PATH_MAX];
    const ssize_t size = readlinkat(next.get(), "", text, sizeof text);
    // Text that fills the buffer may have been cut short, so it counts as a failure. The 41st link
    // ends the walk, which also stops links that lead to each other.
    if (size <= 0 || size == sizeof text || ++links > kMostLinksOnAPath) {
      Fail(kPathNotFound, fmt::format("the way to {} cannot be followed", shown));
      return {};
    }
    const std::string_view leads_to(text, size);
    // Relative text goes on from the folder that holds the link, which `at` still names.
    if (leads_to.starts_with('/')) at = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    PushSteps(leads_to, steps);
  }
  if (!at) FailWithErrno();
  return at;
}

}  // namespace ravelo
