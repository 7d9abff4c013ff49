// The user's default printer while the driver stands in for it.
//
// A converter that makes the driver the default keeps the printer that it replaced in a record of
// the state folder, which it holds locked for as long as it lives. So when its process is killed,
// the next converter finds the record unlocked and puts that printer back. Callers hold the
// driver's set-default event, which puts the records and the changes of the default in one order
// across all threads and processes.
#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo {

class ReplacedPrinter {
 public:
  // Keeps the printer to put back. The record is written before the caller makes the switch, so
  // that a kill right after it still finds the printer. An empty name keeps none. False, with the
  // last error set, when the record cannot be written; then none is kept.
  bool Keep(std::u16string_view printer);

  // Makes the kept printer the default again, even one that is no longer installed, and keeps none.
  void PutBack();

  // Keeps none, and leaves the default as it is.
  void Forget();

 private:
  std::u16string printer_;
  std::string path_;
  Descriptor record_;
};

// Removes the records of converters that are gone. When the newest record is one of them and the
// driver is still the default, nobody else will put its printer back, so this does.
void PutBackAbandonedPrinter(std::u16string_view driver);

}  // namespace ravelo
