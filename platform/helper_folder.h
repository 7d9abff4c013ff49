#pragma once

#include <string>

#include "platform/descriptor.h"

namespace ravelo {

// An empty folder, below the state folder, that nobody else uses while the object lives. What a
// killed owner left in such a folder is cleared by the next one.
class HelperFolder {
 public:
  // Tests false, with the last error set, when no folder could be had.
  HelperFolder();
  ~HelperFolder();

  explicit operator bool() const { return static_cast<bool>(lock_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Descriptor lock_;
  // A child that the host has forked must not empty the folder when it exits.
  const pid_t owner_ = getpid();
};

}  // namespace ravelo
