#pragma once

#include <string>

#include "platform/descriptor.h"

namespace ravelo::cli {

// Tells other commands that a result is on its way to a path. An empty file would do that too, but
// a killed command would leave it behind as a broken result; a claim goes with its process.
class NameClaim {
 public:
  // Gives up the earlier claim. False when another command holds this one.
  bool Take(const std::u16string& path);

 private:
  Descriptor socket_;
};

}  // namespace ravelo::cli
