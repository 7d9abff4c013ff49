#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/cli/name_claim.h"

namespace ravelo::cli {

// Names results after their sources in one folder, and numbers a name that is taken: "a_1.pdf".
// Even when overwriting, a name counts as taken by another source and by an earlier result. A claim
// that no result took is removed at the end.
class FolderDestinations {
 public:
  // Makes the folder; throws CommandError when that fails. Folders that it made and that are left
  // empty go again at the end.
  FolderDestinations(const std::string& folder, bool overwrite,
                     const std::vector<std::u16string>& sources);
  ~FolderDestinations();
  FolderDestinations(const FolderDestinations&) = delete;
  FolderDestinations& operator=(const FolderDestinations&) = delete;

  // A new name is claimed at once, so no other command or user gets it.
  std::u16string Next(const std::u16string& source);

 private:
  using FileId = std::pair<dev_t, ino_t>;

  static FileId IdOf(const std::u16string& path);
  bool Take(const std::u16string& name, const std::u16string& source);

  std::u16string folder_;
  bool overwrite_;
  std::vector<std::string> made_;  // The deepest first.
  std::set<FileId> sources_;
  std::set<std::u16string> overwritten_;
  std::map<std::u16string, int> last_number_;  // By title.
  NameClaims claims_;
};

}  // namespace ravelo::cli
