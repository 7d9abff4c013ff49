#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/cli/name_claim.h"
#include "ravelo/dialogs.h"

namespace ravelo::cli {

using DestinationHandle = std::unique_ptr<DestDlg, decltype(&UnInitDestDlg)>;

// Throws CommandError when the settings cannot be put in place.
DestinationHandle OpenUserDestination();

// Names results as the user's destination settings say. Even when those overwrite, another source
// or an earlier result keeps its file, and the new result is numbered. Each new name is taken with
// an empty file when it is chosen.
class StoredDestinations {
 public:
  // With `ask`, every name is asked for. That throws CommandError when there is no display.
  StoredDestinations(const std::vector<std::u16string>& sources, bool ask);

  // Empty, with the last error set, when there is no name.
  std::u16string Next(const std::u16string& source);

 private:
  std::u16string NameToAskWith(const std::u16string& source) const;
  std::u16string TakeNumberedName(const std::u16string& path);

  DestinationHandle settings_ = OpenUserDestination();
  bool ask_;
  std::set<std::string> spared_;
  NameClaims claims_;
};

}  // namespace ravelo::cli
