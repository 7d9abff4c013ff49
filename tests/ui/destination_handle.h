/*
 * Owns one DestDlg from construction to destruction and lets tests ask it for paths in UTF-8.
 * Copying is ruled out because two owners would release the same handle.
 */
#pragma once

#include <string>

#include "platform/text.h"
#include "ravelo/dialogs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

// The destination settings in "settings/Destination.ini", which is written first if keys are given.
class DestinationHandle {
 public:
  explicit DestinationHandle(const std::string& keys = "") {
    // Several keys are parted by line breaks; all land in [General].
    if (!keys.empty()) Write("settings/Destination.ini", "[General]\n" + keys + '\n');
    dialog_ = InitDestDlg(u"settings/Destination.ini", nullptr);
  }
  DestinationHandle(const DestinationHandle&) = delete;
  ~DestinationHandle() { UnInitDestDlg(dialog_); }

  operator DestDlg*() const { return dialog_; }

  std::string PathFor(const std::string& source, const void* ask = nullptr) const {
    char16_t path[kMaxPath];
    return WideToUtf8(GetDestPath(dialog_, Utf8ToWide(source).c_str(), path, kMaxPath, ask));
  }

 private:
  DestDlg* dialog_;
};

}  // namespace ravelo::test
