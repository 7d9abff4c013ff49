/*
 * Brings one source to PDF by copying it, by direct conversion or through the printer driver, with
 * CanConvertDirectly choosing between the last two.
 */
#include "engine/sources.h"

#include "engine/catch_failure.h"
#include "engine/direct_conversion.h"
#include "engine/print_to_pdf.h"
#include "environment/siblings.h"
#include "platform/file_types.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelo {

bool IsPdfSource(std::u16string_view path) { return ListsType(kPdfTypes, GetExtension(path)); }

bool CopyPdfSource(CBatchJob& job, const std::u16string& source, const std::u16string& copy) {
  if (!CopyFile(source, copy)) return false;
  const CurrentFileScope current_file(job, source);
  // Without a pass the plain copy is already the result. GetPellixModule is asked only when the
  // source cannot be converted directly and the set wants gray.
  const bool has_pass =
      CanConvertDirectly(job, source) || (job.set().Grayscale && GetPellixModule());
  return !has_pass || DirectConvert(job, source, copy);
}

bool ConvertToPdf(CBatchJob& job, const std::u16string& source, const std::u16string& destination) {
  job.ReportJobMessage(Message::kConverting, {source});
  // Both roads run inside CatchFailure, so whichever one fails ends in the same report below.
  const bool converted = CatchFailure([&] {
    return CanConvertDirectly(job, source) ? DirectConvert(job, source, destination)
                                           : PrintToPdf(job, source, destination);
  });
  if (!converted) {
    ReportConversionFailure(job, source);
    return false;
  }
  job.ReportJobMessage(Message::kConverted, {source});
  return true;
}

void ReportConversionFailure(const CBatchJob& job, const std::u16string& source) {
  job.ReportFailure(Message::kConversionFailed, {source});
  job.ReportProgress(kProgressSourceFailed);
  job.ReportSourceStatus(source, kStatusFailed);
}

}  // namespace ravelo
