#pragma once

#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace ravelo::driver {

// Sends notices to the monitor that a General file names, if it names one.
class Notifier {
 public:
  explicit Notifier(const IniFile& general);

  // Returns when the notice has been handled. It fails when the monitor has stopped listening.
  bool Send(std::u16string_view notice, int page = 0) const;

 private:
  int window_;
  std::u16string mailbox_;
};

}  // namespace ravelo::driver
