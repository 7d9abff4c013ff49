#include "engine/direct_conversion.h"

#include "engine/helper_event.h"
#include "engine/print_to_pdf.h"
#include "engine/sources.h"
#include "environment/narrow_text.h"
#include "environment/siblings.h"
#include "pdf/document/save.h"
#include "pdf/image/image_converter.h"
#include "pdf/security/security_engine.h"
#include "platform/file_types.h"
#include "platform/paths.h"
#include "ravelo/pellix.h"

namespace ravelo {
namespace {

int MrcFlags(const BatchSetData& set) {
  return (set.Mrc ? kPellixMrc : 0) | (set.Searchable ? kPellixSearchable : 0);
}

void DirectConvertProgressProc(void* job, const char* text) {
  if (job && text) static_cast<const CBatchJob*>(job)->ReportText(AnsiToWide(text));
}

// Calls one of Pellix's conversions, which all end in a progress procedure and its context.
template <typename Proc>
bool CallPellix(CBatchJob& job, const char* name, auto... arguments) {
  const Module pellix = GetPellixModule();
  Proc* convert = pellix.Find<Proc>(name);
  if (!convert) return Fail(kGeneralFailure, "Pellix does not offer this conversion");
  return convert(arguments..., DirectConvertProgressProc, &job) == 0;
}

bool RunMrcPass(CBatchJob& job, const std::u16string& pdf) {
  return CallPellix<MRCConvertProc>(job, "MRCConvert", MrcFlags(job.set()), pdf.c_str());
}

// Pellix knows no passwords, so a PDF is rewritten without its security before it goes there.
bool RemoveFileSecurity(CBatchJob& job, const std::u16string& pdf) {
  PDFHelperEvent sink(job, pdf);
  const PdfDocument document = OpenPdfWithEvent(pdf, sink);
  return document && RemoveSecurity(document.get()) && SavePdfDocument(document.get());
}

bool ConvertPdfCopy(CBatchJob& job, const std::u16string& source, const std::u16string& copy) {
  if (!RemoveFileSecurity(job, copy)) return false;
  if (MrcFlags(job.set()) != 0 && !RunMrcPass(job, copy)) {
    job.ReportFailure(Message::kMrcLeftOut, {source});
  }
  RunGrayPass(job, source, copy);
  return true;
}

bool ConvertOtherFormat(CBatchJob& job, const std::u16string& source,
                        const std::u16string& destination) {
  if (!CallPellix<DirectConvProc>(job, "DirectConv", WideToUtf8(source).c_str(),
                                  WideToUtf8(destination).c_str(), job.set().PdfVersion)) {
    return false;
  }
  RunGrayPass(job, source, destination);
  return true;
}

bool IsImageSource(const std::u16string& source) {
  return IsSupportedImageExtension(GetExtension(source).c_str());
}

// The MRC pass gets the pixels without loss. When it fails, the image takes the usual road.
bool ConvertImageWithMrc(CBatchJob& job, const std::u16string& source,
                         const std::u16string& destination) {
  const ImageConverterGuard converter(CreateImageConverter());
  if (!SetImageCompression(converter.get(), kImageCompressionFlate) ||
      !ConvertImage(converter.get(), source.c_str(), nullptr, destination.c_str())) {
    return false;
  }
  if (!RunMrcPass(job, destination)) {
    job.ReportFailure(Message::kMrcLeftOut, {source});
    return PrintToPdf(job, source, destination);
  }
  RunGrayPass(job, source, destination);
  return true;
}

}  // namespace

bool IsDirectConvertType(std::u16string_view extension) {
  return extension == GetExtension(extension) && ListsType(kDirectTypes, extension);
}

bool CanConvertDirectly(const CBatchJob& job, const std::u16string& source) {
  if (!GetPellixModule()) return false;
  if (IsDirectConvertType(GetExtension(source))) return true;
  return MrcFlags(job.set()) != 0 &&
         (IsPdfSource(source) || (job.converter && IsImageSource(source)));
}

bool DirectConvert(CBatchJob& job, const std::u16string& source,
                   const std::u16string& destination) {
  if (IsPdfSource(source)) return ConvertPdfCopy(job, source, destination);
  if (IsImageSource(source)) return ConvertImageWithMrc(job, source, destination);
  return ConvertOtherFormat(job, source, destination);
}

void RunGrayPass(const CBatchJob& job, const std::u16string& source, const std::u16string& pdf) {
  if (job.set().Grayscale && GetPellixModule() && ConvertR8FromPdf(pdf, pdf) != 0) {
    job.ReportFailure(Message::kGrayLeftOut, {source});
  }
}

}  // namespace ravelo
