#include "printing/image_road.h"

#include "pdf/document/document_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/list_files.h"
#include "platform/paths.h"
#include "printing/print_job.h"
#include "ravelo/errors.h"
#include "ravelo/settings.h"

namespace ravelo {
namespace {

// Empty when the job's settings name no file.
std::u16string OutputPath(const CPrintJob& job) {
  if (!job.destination.empty()) return job.destination;
  const IniFile ini = IniFile::Load(job.ini_files.destination);
  const int naming_mode = ini.GetInt(u"Destination", u"NamingMode");
  std::u16string name = ini.GetString(u"Destination", u"PDFName");
  if (naming_mode == kDriverNamesFile) return name;
  if (naming_mode != kDriverNamesFolder) return {};

  const std::u16string folder = name.empty() ? TempFolder() : WithFinalSeparator(name);
  const std::u16string path = folder + GetFileTitleFromPath(job.printed_file) + u".pdf";
  return path.size() < kMaxPath && CreateFolders(folder) ? path : u"";
}

int ImageQuality(const CPrintJob& job) {
  if (job.ini_files.compression.empty()) return job.converter.default_image_quality;
  const IniFile list = IniFile::Load(job.ini_files.compression);
  const int item = list.GetInt(u"General", u"CurrentSelection", 1);
  return list.GetInt(ItemSection(item), u"AutoCompressionRate", kDefaultImageQuality);
}

// The converter keeps what it had for a value that it does not take, such as a later PDF/A code.
void SetUpImageConverter(const CPrintJob& job) {
  ImageConverter* converter = job.converter.image_converter.get();
  const int version =
      IniFile::Load(job.ini_files.general).GetInt(u"General", u"Compatible", kPdf14);
  const int quality = ImageQuality(job);
  SetImagePdfVersion(converter, version == kPdfA1b ? kPdf14 : version);
  SetImageCompression(
      converter, quality == kLosslessImageQuality ? kImageCompressionFlate : kImageCompressionAuto);
  SetImageQuality(converter, quality);
}

void SignAsImageWriter(const std::u16string& path) {
  DocumentInfo info;
  SetDocInfoProducer(info, kImageWriterName);
  SetDocInfoCreator(info);
  ApplyDocumentInfoToFile(info, path);
}

}  // namespace

std::optional<bool> ConvertImageDirect(CPrintJob& job) {
  const std::u16string extension = GetExtension(job.printed_file);
  if (!IsSupportedImageExtension(extension.c_str())) return std::nullopt;
  const std::u16string output = OutputPath(job);
  if (output.empty()) return Fail(DRIVER_E_PRINT_FAILED, "the settings name no usable destination");
  SetUpImageConverter(job);

  job.Report(&DriverEventTable::StartDoc, job.id, job.source.c_str());
  SetLastError(0);
  const bool converted = ConvertImage(job.converter.image_converter.get(), job.printed_file.c_str(),
                                      nullptr, output.c_str());
  const std::string reason = LastError().detail;
  job.Report(&DriverEventTable::Finish, job.id);
  if (!converted) return Fail(DRIVER_E_PRINT_FAILED, reason);
  SignAsImageWriter(output);
  return true;
}

}  // namespace ravelo
