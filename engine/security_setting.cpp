#include "engine/security_setting.h"

#include <sys/random.h>

#include <array>
#include <cerrno>

#include "environment/narrow_text.h"
#include "pdf/document/save.h"
#include "pdf/host/routines.h"
#include "platform/list_files.h"

namespace ravelo {
namespace {

constexpr char16_t kLevelKey[] = u"EncryptionLevel";

std::string Quoted(std::u16string_view path) { return "\"" + WideToUtf8(path) + "\""; }

// Sets the last error, for a function that answers with nothing.
std::nullopt_t Refuse(uint32_t code, const std::string& reason) {
  Fail(code, reason);
  return std::nullopt;
}

// The list, or nothing with the last error set.
std::optional<IniFile> LoadList(std::u16string_view path) {
  if (path.empty()) return Refuse(kFileNotFound, "the set names no security list");
  const std::optional<std::string> bytes = ReadFile(path, IniFile::kLargestFile);
  if (bytes) return IniFile::Parse(*bytes);
  FailUnreadable("security list", path, GetLastError());
  return std::nullopt;
}

// The level in decimal digits, as the editor writes it, and one that the engine knows. An item that
// names another comes from a damaged or hand-made file, and cannot be taken to mean the weakest.
std::optional<int> ReadLevel(const IniFile& list, std::u16string_view item) {
  const std::u16string text = list.GetString(item, kLevelKey);
  constexpr size_t kLongestLevel = 4;
  if (text.size() > kLongestLevel || !IsDigits(text)) return std::nullopt;
  const int level = ParseInt(text);
  if (!IsEncryptionLevel(level)) return std::nullopt;
  return level;
}

// 32 letters and digits from the system's random source, about 190 bits; nothing, with the last
// error set, when the source fails.
std::optional<std::string> RandomPassword() {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, SecurityEngine::kLongestPassword> bytes{};
  for (size_t filled = 0; filled < bytes.size();) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno != EINTR)
      return Refuse(kGeneralFailure, "no random password could be made");
    if (got > 0) filled += static_cast<size_t>(got);
  }
  std::string password;
  for (const unsigned char byte : bytes) password += kAlphabet[byte % kAlphabet.size()];
  return password;
}

}  // namespace

bool AsksForProtection(const BatchSetData& set) {
  return set.Damaged != 0 || (set.SecuritySection != 0 && !IsPdfAVersion(set.PdfVersion));
}

std::optional<SecurityEngine> ReadSecuritySetting(const BatchSetData& set) {
  if (!AsksForProtection(set)) return Refuse(kInvalidParameter, "the set asks for no password");
  if (set.Damaged != 0) {
    return Refuse(kInvalidParameter, "the set \"" + WideToUtf8(FieldText(set.Title)) +
                                         "\" was cut off or damaged in its setting-set file, so it "
                                         "is not used");
  }
  const std::u16string_view path = FieldText(set.SecurityIni);
  const std::optional<IniFile> list = LoadList(path);
  if (!list) return std::nullopt;

  const std::u16string item = ItemSection(set.SecuritySection);
  const std::string which =
      "the security item " + std::to_string(set.SecuritySection) + " of " + Quoted(path);
  const std::u16string open = list->GetString(item, u"OpenPassword");
  const std::u16string owner = list->GetString(item, u"OwnerPassword");
  const std::optional<int> level = ReadLevel(*list, item);
  std::optional<std::string> fault;
  if (!HasItem(*list, set.SecuritySection)) {
    fault = which + " is gone";
  } else if (IsCutOffItem(*list, set.SecuritySection)) {
    fault = which + " ends in the middle of a line, as if the file was cut off";
  } else if (list->GetString(item, kLevelKey).empty()) {
    fault = which + " names no encryption level";
  } else if (!level) {
    fault = which + " names an encryption level that is none of 40, 128, 1280, 256 and 2560";
  } else if (open.find(u'\0') != open.npos || owner.find(u'\0') != owner.npos) {
    fault = which + " has a password with a NUL character in it";
  }
  if (fault) return Refuse(kFileNotFound, *fault);

  const auto allows = [&](std::u16string_view key) { return list->GetBool(item, key, true); };
  SecurityEngine engine;
  engine.SetOpenPassword(WideToAnsi(open));
  engine.SetOwnerPassword(WideToAnsi(owner));
  engine.SetEncryptionLevel(*level);
  engine.SetAllowPrint(allows(u"bAllowPrint"));
  engine.SetAllowModify(allows(u"bAllowModify"));
  engine.SetAllowCopy(allows(u"bAllowCopy"));
  engine.SetAllowAnnotate(allows(u"bAllowAnnotate"));
  engine.SetAllowContentAccessForVisuallyImpaired(
      allows(u"bAllowContentAccessForVisuallyImpaired"));
  engine.SetAllowContentCopyAndExtraction(allows(u"bAllowContentCopyAndExtraction"));
  engine.SetChangesAllowed(list->GetInt(item, u"ChangesAllowed", SecurityEngine::kMostChanges));
  engine.SetPrintingAllowed(list->GetInt(item, u"PrintingAllowed", SecurityEngine::kFullPrinting));
  if (const std::optional<std::string> misfit = engine.PasswordMisfit()) {
    return Refuse(kFileNotFound, which + " " + *misfit);
  }
  if (engine.HasPassword()) return engine;

  // What the editor never saves, and what an item that was cut off after its level looks like.
  if (!engine.Restricts()) {
    return Refuse(kFileNotFound, which +
                                     " has neither a password nor a restriction, so it would "
                                     "protect nothing");
  }
  const std::optional<std::string> random = RandomPassword();
  if (!random) return std::nullopt;
  engine.SetOwnerPassword(*random);
  return engine;
}

bool CanProtectAsAsked(const BatchSetData& set) {
  return !AsksForProtection(set) || ReadSecuritySetting(set).has_value();
}

bool ApplySecurityFromIni(const CBatchJob& job, PDDoc document) {
  if (!AsksForProtection(job.set())) return true;
  const std::optional<SecurityEngine> engine = ReadSecuritySetting(job.set());
  if (!engine) return false;
  // A document without pages is not saved, so its file would stay as it is.
  if (host::PDDocGetNumPages(document) == 0) {
    return Fail(PDFSEC_E_APPLY_FAILED, "a PDF without pages cannot be protected");
  }
  return engine->ApplySecurity(document);
}

}  // namespace ravelo
