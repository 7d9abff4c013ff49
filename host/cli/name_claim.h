#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ravelo::cli {

// Takes names for results by creating them as empty files, so that no other command, and no other
// user, gets them or plants anything there before the result comes. Each claim is a file of the
// caller's own; one that is still that empty file when the claims go was not used, and goes too.
// Only a killed command leaves one behind.
class NameClaims {
 public:
  NameClaims() = default;
  NameClaims(const NameClaims&) = delete;
  NameClaims& operator=(const NameClaims&) = delete;
  ~NameClaims() { RemoveUnused(); }

  // False, with the last error set, when the name cannot be created: kFileExists when it is taken.
  bool Take(const std::u16string& path);

  void RemoveUnused();

 private:
  struct Claim {
    std::string path;
    dev_t device;
    ino_t inode;
  };
  std::vector<Claim> claims_;
};

}  // namespace ravelo::cli
