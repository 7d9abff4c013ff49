#pragma once

#include <string>
#include <string_view>

#include "ravelo/dialogs.h"

namespace ravelo {

enum class FileExistRule { kAskAgain = 0, kOverwrite = 1, kAddNumber = 2 };

struct DestSettings {
  int naming_mode = kNamingAsk;
  std::u16string save_folder;
  FileExistRule file_exist_rule = FileExistRule::kAskAgain;
  bool mail_delivery = false;
  bool view_result = false;
  bool delete_sources = false;
};

// The sibling modules that the naming modes kNamingDms and kNamingSheafline hand results to. The
// dialog offers a mode only with its module; without one, results stay in the temporary folder.
struct Deliveries {
  bool dms;
  bool sheafline;

  static Deliveries Probe();
  bool Allow(int naming_mode) const;
};

// The destination settings of one ini file. Until a summary has been built, the file is read again
// for every path; from then on the host shows the settings, and they stay as it shows them.
class Destination {
 public:
  // `owner` is the QWidget, or null, over which messages and the save dialog appear.
  Destination(std::u16string_view ini, void* owner);

  const std::u16string& ini() const { return ini_; }
  void* owner() const { return owner_; }
  const DestSettings& settings() const { return settings_; }

  // Stores the settings and adopts them. Failure sets the last error and changes nothing.
  bool Save(DestSettings settings);

  std::u16string BuildNamingString();

  // See GetDestPath. `longest` is the most characters that the caller can take.
  std::u16string ComputeDestPath(std::u16string_view source, bool ask, size_t longest);

 private:
  void Load();

  std::u16string ini_;
  void* owner_;
  DestSettings settings_;
  bool summarized_ = false;
};

}  // namespace ravelo
