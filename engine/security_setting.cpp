#include "engine/security_setting.h"

#include "environment/narrow_text.h"
#include "pdf/host/routines.h"
#include "platform/list_files.h"

namespace ravelo {

std::optional<SecurityEngine> ReadSecuritySetting(const BatchSetData& set) {
  if (set.PdfVersion < kPdf13) return std::nullopt;
  const IniFile list = IniFile::Load(FieldText(set.SecurityIni));
  if (!HasItem(list, set.SecuritySection)) return std::nullopt;

  const std::u16string item = ItemSection(set.SecuritySection);
  const auto allows = [&](std::u16string_view key) { return list.GetBool(item, key, true); };
  SecurityEngine engine;
  engine.SetOpenPassword(WideToAnsi(list.GetString(item, u"OpenPassword")));
  engine.SetOwnerPassword(WideToAnsi(list.GetString(item, u"OwnerPassword")));
  engine.SetEncryptionLevel(list.GetInt(item, u"EncryptionLevel", kRc4With40Bits));
  engine.SetAllowPrint(allows(u"bAllowPrint"));
  engine.SetAllowModify(allows(u"bAllowModify"));
  engine.SetAllowCopy(allows(u"bAllowCopy"));
  engine.SetAllowAnnotate(allows(u"bAllowAnnotate"));
  engine.SetAllowContentAccessForVisuallyImpaired(
      allows(u"bAllowContentAccessForVisuallyImpaired"));
  engine.SetAllowContentCopyAndExtraction(allows(u"bAllowContentCopyAndExtraction"));
  engine.SetChangesAllowed(list.GetInt(item, u"ChangesAllowed", SecurityEngine::kMostChanges));
  engine.SetPrintingAllowed(list.GetInt(item, u"PrintingAllowed", SecurityEngine::kFullPrinting));
  return engine;
}

bool ApplySecurityFromIni(const CBatchJob& job, PDDoc document, const std::u16string& destination) {
  const BatchSetData& set = job.set();
  const std::optional<SecurityEngine> engine = ReadSecuritySetting(set);
  if (!engine) {
    if (set.SecuritySection > 0 && set.PdfVersion >= kPdf13) {
      SetLastError(kFileNotFound, "the security list has no such item");
      job.ReportFailure(Message::kSecurityLeftOut, {destination});
    }
    return true;
  }
  // A document without pages is not saved, so its file would stay as it is.
  if (host::PDDocGetNumPages(document) == 0) {
    return Fail(PDFSEC_E_APPLY_FAILED, "a PDF without pages cannot be protected");
  }
  return engine->ApplySecurity(document);
}

}  // namespace ravelo
