/*
 * Runs one source through the printer driver, steered by four temporary ini files. The general
 * file is built from nothing, while the destination, compression and font files start from loaded
 * ones and get single keys overwritten. PrintToPdf writes all four, gives the converter its office
 * options and converts; only a finished PDF then gets its producer entry and the gray pass.
 */
#include "engine/print_to_pdf.h"

#include "engine/direct_conversion.h"
#include "environment/driver_key.h"
#include "environment/temp_names.h"
#include "pdf/document/document_info.h"
#include "platform/ini_file.h"
#include "platform/scoped_path.h"
#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

constexpr char16_t kProducer[] = u"Tavrin Welkin";

IniFile GeneralIni(const BatchSetData& set) {
  // The range takes in both ends and relies on the numeric order of the version codes. A code
  // outside it reaches the driver as kPdf14.
  const bool driver_knows_version = set.PdfVersion >= kPdfA3u && set.PdfVersion <= kPdf17;
  IniFile ini;
  ini.SetInt(u"General", u"Compatible", driver_knows_version ? set.PdfVersion : kPdf14);
  ini.SetBool(u"General", u"bViewPDF", false);
  ini.SetBool(u"General", u"bWebViewing", false);
  return ini;
}

IniFile DestinationIni() {
  // Without driver settings, value_or supplies an empty path, and mail delivery is still switched
  // off in what Load returns.
  IniFile ini = IniFile::Load(ReadDriverSettingFiles().value_or(DriverSettingFiles()).destination);
  ini.SetBool(u"Destination", u"bMailDelivery", false);
  return ini;
}

// The selection is set in the loaded copy alone, so the list file that the set names keeps its
// own.
IniFile ListWithSelection(std::span<const char16_t> list_path, int item) {
  IniFile ini = IniFile::Load(FieldText(list_path));
  ini.SetInt(u"General", u"CurrentSelection", item);
  return ini;
}

// Tests false, with the last error set, when the file could not be written.
ScopedPath SaveAsTemporary(const IniFile& ini) {
  return ScopedPath(MakeTempFileName(u"Kbt", u".ini", ini.Bytes()));
}

OfficeOptions LoadOfficeConvertSetting(const BatchSetData& set) {
  if (!set.UseWordSetting) return {};
  const IniFile ini = IniFile::Load(FieldText(set.WordSettingIni));
  const auto flag = [&](const char16_t* key) { return ini.GetBool(u"Setting", key); };
  return {.EmbedMetadata = flag(u"Metadata"),
          .AutoBookmarks = flag(u"Bookmark"),
          .Note = flag(u"NoteLink"),
          .Internet = flag(u"InternetLink"),
          .CrossDocu = flag(u"CrossDocuLink"),
          .CrossRef = flag(u"CrossRefLink"),
          .TextBoxes = flag(u"TextBox"),
          .Comments = flag(u"Comment"),
          .AutoTags = flag(u"Tag"),
          .TagTextBox = flag(u"TextBoxTag"),
          .TagShape = flag(u"ShapeTag"),
          .TagInlineShape = flag(u"InlineShapeTag")};
}

void SignAsProducer(const std::u16string& pdf) {
  DocumentInfo info;
  SetDocInfoProducer(info, kProducer);
  ApplyDocumentInfoToFile(info, pdf);
}

}  // namespace

bool PrintToPdf(CBatchJob& job, const std::u16string& source, const std::u16string& destination) {
  if (!job.converter) return Fail(DRIVER_E_NO_CONVERTER);
  const BatchSetData& set = job.set();
  const ScopedPath general = SaveAsTemporary(GeneralIni(set));
  const ScopedPath naming = SaveAsTemporary(DestinationIni());
  const ScopedPath compression =
      SaveAsTemporary(ListWithSelection(set.CompressionIni, set.CompressionSection));
  const ScopedPath fonts = SaveAsTemporary(ListWithSelection(set.FontIni, set.FontSection));
  // All four are tested before the converter is touched, so a failed write leaves its options and
  // the destination alone.
  if (!general || !naming || !compression || !fonts) return false;

  // Assigned on every run, so that a set without UseWordSetting puts the defaults back over what
  // an earlier source left in the converter.
  job.converter->office_options = LoadOfficeConvertSetting(set);
  const DriverEventTable events = MakeDriverEventTable(job.driver_events);
  if (!ConvertFileByDriver(*job.converter, source, destination,
                           {general.path(), naming.path(), compression.path(), fonts.path()},
                           &events)) {
    return false;
  }
  SignAsProducer(destination);
  RunGrayPass(job, source, destination);
  return true;
}

}  // namespace ravelo
