// Password security. Nothing is encrypted here: the host does that at the document's next save.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "ravelo/host/core.h"

namespace ravelo {

// Any other level is RC4 with 40 bits and no restrictions.
enum EncryptionLevel {
  kRc4With40Bits = 40,
  kRc4With128Bits = 128,
  kAesWith128Bits = 1280,
  kAesWith256BitsRevision5 = 256,
  kAesWith256BitsRevision6 = 2560,
};

bool IsEncryptionLevel(int level);

// The security that a document is to get.
class SecurityEngine {
 public:
  // In bytes as the level holds them: in PDFDocEncoding where that has every character of the
  // password (where readers cut a longer one as the level does), else in UTF-8; AES-256 holds
  // UTF-8 always.
  static constexpr size_t kLongestPassword = 32;
  static constexpr size_t kLongestAes256Password = 127;
  static constexpr int kMostChanges = 4;
  static constexpr int kFullPrinting = 2;

  // A password ends at its first NUL, as it does where it is written. It is never cut here, since
  // the document might then not open with it: one that the level cannot hold is refused.
  void SetOpenPassword(std::string_view text) { open_password_ = UpToNul(text); }
  void SetOwnerPassword(std::string_view text) { owner_password_ = UpToNul(text); }
  void SetEncryptionLevel(int level) { level_ = level; }

  // These count at 40 bits.
  void SetAllowPrint(bool allow) { allow_print_ = allow; }
  void SetAllowModify(bool allow) { allow_modify_ = allow; }
  void SetAllowCopy(bool allow) { allow_copy_ = allow; }
  void SetAllowAnnotate(bool allow) { allow_annotate_ = allow; }

  // These count at the higher levels.
  void SetAllowContentAccessForVisuallyImpaired(bool allow) { allow_accessibility_ = allow; }
  void SetAllowContentCopyAndExtraction(bool allow) { allow_extraction_ = allow; }
  // 0 none, 1 assembling, 2 filling forms, 3 also annotating, 4 also modifying.
  void SetChangesAllowed(int changes) { changes_allowed_ = changes; }
  // 0 none, 1 low resolution, 2 full.
  void SetPrintingAllowed(int printing) { printing_allowed_ = printing; }

  // Whether the permissions keep any reader from anything, at this level.
  bool Restricts() const;
  bool HasPassword() const { return !open_password_.empty() || !owner_password_.empty(); }

  // Why the level cannot hold a password whole, such as "has an open password of 40 bytes in
  // UTF-8, more than the 32 that 128-bit AES takes"; nothing when it holds both.
  std::optional<std::string> PasswordMisfit() const;

  // Failure sets the last error; a password that does not fit is one.
  bool ApplySecurity(PDDoc document) const;

 private:
  static std::string UpToNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
  }

  uint32_t PermissionsAt40Bits() const;
  uint32_t PermissionsAtHigherLevels() const;

  std::string open_password_;
  std::string owner_password_;
  int level_ = 0;
  bool allow_print_ = true;
  bool allow_modify_ = true;
  bool allow_copy_ = true;
  bool allow_annotate_ = true;
  bool allow_accessibility_ = true;
  bool allow_extraction_ = true;
  int changes_allowed_ = kMostChanges;
  int printing_allowed_ = kFullPrinting;
};

// Takes the document's security off, for which owner access is needed. Failure sets the last error.
bool RemoveSecurity(PDDoc document, const char* password = nullptr);

}  // namespace ravelo
