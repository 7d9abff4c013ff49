/*
 * Describes the form for a document's passwords and permissions, and refuses combinations that
 * would have no effect. The encryption level steers the rest: it decides which permission fields
 * apply and how long a password may be. Check reads the same field table as the form, so a
 * permission added there is also weighed when it looks for limits.
 */
#include <algorithm>

#include "companions/editors/forms.h"
#include "platform/text.h"

namespace ravelo::editors {
namespace {

// Every level holds this much of UTF-8 whole, and AES-256 holds more. A job refuses an item with a
// longer password, whose result would not open with what the user typed.
constexpr size_t kMostPasswordBytes = 32;
constexpr size_t kMostAes256PasswordBytes = 127;

// These are the values stored under EncryptionLevel, not key lengths throughout: 256 and 2560 both
// stand for AES-256, in different forms.
constexpr int kRc4Bits40 = 40;
constexpr int kRc4Bits128 = 128;
constexpr int kAesBits128 = 1280;
constexpr int kAesBits256 = 2560;
constexpr int kAesBits256EarlyForm = 256;

constexpr Key kOpenPassword = {u"OpenPassword"};
constexpr Key kOwnerPassword = {u"OwnerPassword"};
// An item without a level counts as RC4 with 40 bits, which also selects the coarse permissions.
constexpr Key kLevel = {u"EncryptionLevel", u"40"};

constexpr Option kLevels[] = {{kAesBits256, u"AES-256"},
                              {kAesBits256EarlyForm, u"AES-256, early form (weaker)"},
                              {kAesBits128, u"AES-128"},
                              {kRc4Bits128, u"RC4, 128 bits (weak)"},
                              {kRc4Bits40, u"RC4, 40 bits (very weak)"}};
constexpr Option kPrinting[] = {{2, u"Allowed"}, {1, u"At low resolution"}, {0, u"Not allowed"}};
constexpr Option kChanges[] = {{4, u"Editing, commenting and filling in forms"},
                               {3, u"Commenting and filling in forms"},
                               {2, u"Filling in forms"},
                               {1, u"Inserting, deleting and rotating pages"},
                               {0, u"Not allowed"}};

bool IsCoarse(const Record& item) { return item.GetInt(kLevel) == kRc4Bits40; }
// Takes in every level but 40, even one that kLevels does not list. Check turns such a level down.
bool IsFine(const Record& item) { return !IsCoarse(item); }
// PDF 2.0 gives screen readers access whatever a document says, and so do the revisions of
// AES-256; only RC4-128 and AES-128 can refuse it.
bool CanRefuseScreenReaders(const Record& item) {
  const int level = item.GetInt(kLevel);
  return level == kRc4Bits128 || level == kAesBits128;
}

constexpr Field kPasswords[] = {
    {kOpenPassword, u"To o&pen", Password{}, nullptr,
     u"Without one, anybody can open the document."},
    {kOwnerPassword, u"For &full access", Password{}, nullptr,
     u"It lifts the limits that you set under Permissions."},
    {kLevel, u"&Encryption", Choice{kLevels, kNoOption}},
};

// Each fallback is the value that limits nothing.
constexpr Field kPermissions[] = {
    {{u"PrintingAllowed", u"2"}, u"&Printing", Choice{kPrinting, 2}, IsFine},
    {{u"ChangesAllowed", u"4"}, u"C&hanges", Choice{kChanges}, IsFine},
    {{u"bAllowContentCopyAndExtraction", u"1"}, u"Allow cop&ying", Flag{}, IsFine},
    {{u"bAllowContentAccessForVisuallyImpaired", u"1"},
     u"Allow &screen readers",
     Flag{},
     CanRefuseScreenReaders},
    {{u"bAllowPrint", u"1"}, u"Allow &printing", Flag{}, IsCoarse},
    {{u"bAllowModify", u"1"}, u"Allow c&hanges", Flag{}, IsCoarse},
    {{u"bAllowCopy", u"1"}, u"Allow cop&ying", Flag{}, IsCoarse},
    {{u"bAllowAnnotate", u"1"}, u"Allow co&mmenting and filling in forms", Flag{}, IsCoarse},
};

// Counts only permissions that apply at the item's level. At level 2560, ChangesAllowed at 3 is a
// limit because it differs from the fallback 4; at level 40 the same value is ignored, and
// bAllowPrint at 0 would be one. A new field therefore needs a fallback that limits nothing, or
// every item would seem limited.
bool HasLimits(const Record& item) {
  return std::ranges::any_of(kPermissions, [&](const Field& field) {
    const int value = item.GetInt(field.key);
    const bool is_flag = std::holds_alternative<Flag>(field.kind);
    return field.AppliesTo(item) && (is_flag ? value == 0 : value != ParseInt(field.key.fallback));
  });
}

// Returns the first problem only, in the order of password length, missing passwords, permissions
// and level.
std::optional<Problem> Check(const Record& item) {
  const int level = item.GetInt(kLevel);
  const bool is_aes256 = level == kAesBits256 || level == kAesBits256EarlyForm;
  for (const Key& key : {kOpenPassword, kOwnerPassword}) {
    // The limits are in bytes of UTF-8, not characters: 20 times "é" makes 40 bytes, which is too
    // long for AES-128 but fits AES-256.
    const size_t size = WideToUtf8(item.Get(key)).size();
    if (is_aes256 && size > kMostAes256PasswordBytes) {
      return Problem{key,
                     u"A password can be at most 127 bytes long: 127 plain letters and digits, or "
                     u"fewer of other characters."};
    }
    if (!is_aes256 && size > kMostPasswordBytes) {
      return Problem{key,
                     u"At this encryption a password can be at most 32 bytes long: 32 plain "
                     u"letters and digits, or fewer of other characters. AES-256 takes 127."};
    }
  }
  const std::u16string open = item.Get(kOpenPassword), owner = item.Get(kOwnerPassword);
  if (open.empty() && owner.empty()) return Problem{kOpenPassword, u"Enter a password."};
  // Whoever opens the document with the owner password is free of the limits. If both passwords
  // are the same, that is everybody who can open it. Without limits, one password is enough.
  if (HasLimits(item) && (owner.empty() || owner == open)) {
    return Problem{kOwnerPassword,
                   u"The permissions would bind nobody. Enter a password for full access that "
                   u"differs from the one to open."};
  }
  // A level such as 999 gets this far, having been held to the 32 bytes above.
  if (std::ranges::count(kLevels, level, &Option::value) == 0) {
    return Problem{kLevel, u"Choose the encryption."};
  }
  return std::nullopt;
}

constexpr Page kPages[] = {{u"Passwords", kPasswords}, {u"Permissions", kPermissions}};

// A new item starts with AES-256, whereas the fallback of 40 only covers items that lack the key.
// The text has to match kAesBits256.
constexpr Preset kPresets[] = {{kLevel, u"2560"}};

}  // namespace

// The `no_item` text adds a line with number 0, so even the last real item can be deleted: with
// one item left, the list still has two lines.
const ListForm kSecurityList = {.item = {u"Security", kPages, Check, FileAccess::kOwnerOnly},
                                .no_item = u"No security",
                                .presets = kPresets};

}  // namespace ravelo::editors
