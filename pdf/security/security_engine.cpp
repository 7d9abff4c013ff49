/*
 * Turns a level, two passwords and a set of permissions into the security data that the host
 * takes, and removes such security again. ApplySecurity checks the passwords before it touches the
 * document, then asks for owner access, sets the handler, fills in its data and hands that back.
 * The cipher chosen from the level decides the key length, the password limit and which group of
 * permissions counts. Host errors are caught here, and both entry points report them as a false
 * answer.
 */
#include "pdf/security/security_engine.h"

#include <fmt/core.h>

#include <algorithm>

#include "pdf/host/routines.h"
#include "pdf/security/pdf_doc_encoding.h"

namespace ravelo {
namespace {

// The key length is in bytes: 16 stands for 128 bits, 5 for 40.
struct Cipher {
  int level;
  int32_t key_length;
  int32_t revision;
  int32_t method;
  const char* name;
};

constexpr Cipher kHigherLevels[] = {
    {kRc4With128Bits, 16, 3, kCipherRc4, "128-bit RC4"},
    {kAesWith128Bits, 16, 4, kCipherAes128, "128-bit AES"},
    {kAesWith256BitsRevision5, 32, 5, kCipherAes256, "256-bit AES"},
    {kAesWith256BitsRevision6, 32, 6, kCipherAes256, "256-bit AES"},
};
// Kept out of the table above because it also serves unknown levels, and because a search of that
// table then tells whether a level is a higher one.
constexpr Cipher kLowestLevel = {kRc4With40Bits, 5, 2, 0, "40-bit RC4"};
// From this revision on a password is UTF-8, and may be longer.
constexpr int32_t kFirstUtf8Revision = 5;

// Returns a reference to the constant itself, not a copy, since ApplySecurity compares its
// address. Level 0, the default of the engine, gives the lowest cipher.
const Cipher& CipherOf(int level) {
  const auto* higher = std::ranges::find(kHigherLevels, level, &Cipher::level);
  return higher != std::end(kHigherLevels) ? *higher : kLowestLevel;
}

// Why the cipher cannot hold the password whole, after "has". Below AES-256 a level keeps the first
// 32 characters of a password that PDFDocEncoding spells, and readers cut what is typed there too,
// so a longer one still opens the document; one that the encoding cannot spell is taken as its
// UTF-8 bytes, which readers do not all cut alike, so it must fit.
std::optional<std::string> Misfit(const Cipher& cipher, std::string_view role,
                                  std::string_view password) {
  const bool is_utf8 = cipher.revision >= kFirstUtf8Revision;
  // Forty ASCII letters pass here below AES-256. Twenty Cyrillic letters do not, as the encoding
  // lacks them; they take 40 bytes in UTF-8, which is over 32 but within the 127 of AES-256.
  if (!is_utf8 && ToPdfDocEncoding(password)) return std::nullopt;
  const size_t most =
      is_utf8 ? SecurityEngine::kLongestAes256Password : SecurityEngine::kLongestPassword;
  if (password.size() <= most) return std::nullopt;
  return fmt::format("an {} password of {} bytes in UTF-8, more than the {} that {} takes{}", role,
                     password.size(), most, cipher.name, is_utf8 ? "" : "; 256-bit AES takes more");
}

// PDF 2.0 gives screen readers access whatever a document says, and so do the revisions of AES-256.
constexpr int kLevelsThatRefuseScreenReaders[] = {kRc4With128Bits, kAesWith128Bits};

// By the value of "changes allowed".
constexpr uint32_t kChanges[] = {0, kAllowAssemble, kAllowFillForms,
                                 kAllowFillForms | kAllowAnnotate,
                                 kAllowFillForms | kAllowAnnotate | kAllowModify};
constexpr uint32_t kAnyChange = kAllowAssemble | kAllowFillForms | kAllowAnnotate | kAllowModify;

// Gives the bits to take away: none when the thing is allowed.
uint32_t Unless(bool allowed, uint32_t bits) { return allowed ? 0 : bits; }

bool GetOwnerAccess(PDDoc document, const char* password) {
  // The host answers with a mask of what it granted, so the owner bit is tested by itself.
  return (host::PDDocAuthorize(document, kPDPermOwner, password) & kPDPermOwner) != 0;
}

}  // namespace

bool IsEncryptionLevel(int level) {
  // Unlike CipherOf, this knows no fallback: 40 is a level, 0 is not.
  return level == kLowestLevel.level || std::ranges::count(kHigherLevels, level, &Cipher::level);
}

bool SecurityEngine::Restricts() const {
  if (level_ == kRc4With40Bits) {
    return !allow_print_ || !allow_modify_ || !allow_copy_ || !allow_annotate_;
  }
  // An unknown level is encrypted like 40 bits but restricts nothing, whatever the setters were
  // given; PermissionsAt40Bits agrees.
  if (std::ranges::count(kHigherLevels, level_, &Cipher::level) == 0) return false;
  const bool refuses_screen_readers =
      !allow_accessibility_ && std::ranges::count(kLevelsThatRefuseScreenReaders, level_) != 0;
  // Only 0 and 1 limit printing, so a value such as 7 counts as full. For changes it is the
  // reverse: a value other than 4 restricts, since an unknown one is treated as "none".
  return !allow_extraction_ || changes_allowed_ != kMostChanges || printing_allowed_ == 0 ||
         printing_allowed_ == 1 || refuses_screen_readers;
}

uint32_t SecurityEngine::PermissionsAt40Bits() const {
  // The two lowest bits are reserved in the PDF permission flags and must be 0.
  constexpr uint32_t kEverything = 0xFFFFFFFC;
  if (level_ != kRc4With40Bits) return kEverything;
  return kEverything & ~(Unless(allow_print_, kAllowPrint) | Unless(allow_modify_, kAllowModify) |
                         Unless(allow_copy_, kAllowCopy) | Unless(allow_annotate_, kAllowAnnotate));
}

uint32_t SecurityEngine::PermissionsAtHigherLevels() const {
  // A value outside the table must not index it, and is read as 0, no changes. With 2, filling
  // forms stays, and assembling, annotating and modifying are taken away. Printing 0 clears both
  // print bits, and 1 only the one for full quality.
  const bool known_changes = changes_allowed_ >= 0 && changes_allowed_ < std::ssize(kChanges);
  return ~(Unless(allow_accessibility_, kAllowAccessibility) |
           Unless(allow_extraction_, kAllowCopy) |
           (kAnyChange & ~kChanges[known_changes ? changes_allowed_ : 0]) |
           Unless(printing_allowed_ != 0, kAllowPrint | kAllowFullQualityPrint) |
           Unless(printing_allowed_ != 1, kAllowFullQualityPrint));
}

std::optional<std::string> SecurityEngine::PasswordMisfit() const {
  const Cipher& cipher = CipherOf(level_);
  // The open password is tried first, so when neither fits, the answer speaks of that one alone.
  std::optional<std::string> misfit = Misfit(cipher, "open", open_password_);
  if (!misfit) misfit = Misfit(cipher, "owner", owner_password_);
  if (misfit) misfit->insert(0, "has ");
  return misfit;
}

bool SecurityEngine::ApplySecurity(PDDoc document) const {
  if (!document) return Fail(PDFSEC_E_INVALID_ARG);
  // Refused before the first host call, so the document is still as it was.
  if (const std::optional<std::string> misfit = PasswordMisfit()) {
    return Fail(PDFSEC_E_APPLY_FAILED, "the protection " + *misfit);
  }
  const Cipher& cipher = CipherOf(level_);
  const bool is_higher = &cipher != &kLowestLevel;

  bool is_owner = false;
  const bool sound = CatchHostError(PDFSEC_E_APPLY_FAILED, [&] {
    is_owner = GetOwnerAccess(document, nullptr);
    // Leaves only the lambda. `is_owner` stays false, and the last line turns that into a failure.
    if (!is_owner) return;
    // The handler comes first, as the new security data fetched next belongs to it.
    host::PDDocSetNewCryptHandler(document, host::ASAtomFromString("Standard"));
    StdSecurityData& data = *host::PDDocGetNewSecurityData(document);
    data.size = sizeof data;
    // An empty password means none, so both flags are false for it.
    data.newUserPassword = data.hasUserPassword = !open_password_.empty();
    CopyToField(data.userPassword, open_password_);
    data.newOwnerPassword = data.hasOwnerPassword = !owner_password_.empty();
    CopyToField(data.ownerPassword, owner_password_);
    data.permissions = is_higher ? PermissionsAtHigherLevels() : PermissionsAt40Bits();
    data.keyLength = cipher.key_length;
    data.revision = cipher.revision;
    // These fields are set only for the higher ciphers; at 40 bits they stay as the host delivered
    // them, and the cipher's method of 0 is not used.
    if (is_higher) {
      data.encryptMetadata = true;
      data.encryptMethod = cipher.method;
      data.reserved = false;
    }
    host::PDDocSetNewSecurityData(document, &data);
  });
  // Fail is reached only when no host error was caught, so the error recorded for one is not
  // overwritten.
  return sound && (is_owner || Fail(PDFSEC_E_APPLY_FAILED));
}

bool RemoveSecurity(PDDoc document, const char* password) {
  if (!document) return Fail(PDFSEC_E_INVALID_ARG);
  bool is_owner = false;
  const bool sound = CatchHostError(PDFSEC_E_REMOVE_EXCEPTION, [&] {
    is_owner = GetOwnerAccess(document, password);
    if (!is_owner) return;
    // A null handler stands for no security, so there is no data to go with it.
    host::PDDocSetNewCryptHandler(document, ASAtomNull);
    host::PDDocSetNewSecurityData(document, nullptr);
  });
  // A refused password and a host error give different codes: the first is set here, the second by
  // the catch above.
  return sound && (is_owner || Fail(PDFSEC_E_REMOVE_REFUSED));
}

}  // namespace ravelo
