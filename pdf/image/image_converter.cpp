/*
 * Checks a conversion's arguments, picks a reader for the source and drives it page by page into a
 * new PDF document, which is saved only once each wanted page has been added. ConvertImage calls
 * WritePdf, which calls AddPages, and the first step that fails ends the chain with false. The
 * converter brings the settings in and is also written to on the way, as its compression takes the
 * choice made for the latest page.
 */
#include "pdf/image/image_converter.h"

#include "imaging/kit_error.h"
#include "pdf/document/open.h"
#include "pdf/document/save.h"
#include "pdf/image/image_xobject.h"
#include "pdf/image/page_budget.h"
#include "pdf/image/page_writer.h"
#include "pdf/image/transformer_factory.h"
#include "platform/file_types.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ravelo/settings.h"

namespace ravelo {
namespace {

// The handle is tested before the value, so a null converter gives kInvalidHandle whatever the
// value. The value is unsigned, which makes one upper bound enough.
bool CheckSetting(const ImageConverter* converter, uint32_t value, uint32_t most) {
  if (!converter) return Fail(kInvalidHandle);
  return value <= most || Fail(kInvalidParameter);
}

bool CheckReadable(const char16_t* path) {
  // Keeps the detail that the failed opening left, but reports it under kInvalidParameter.
  return OpenForReading(path) || Fail(Error{kInvalidParameter, LastError().detail});
}

bool AddLoadedPage(ImageConverter& converter, const ImageTransformer& reader, PDDoc document,
                   SharedStreams& shared) {
  const auto image = BuildImageXObject(converter, reader, CosDocument(document), shared);
  if (image) AddImagePage(document, *image, reader.page(), converter.pdf_version, shared);
  return image.has_value();
}

bool AddPages(ImageConverter& converter, ImageTransformer& reader, PDDoc document) {
  // Made once for the document and handed to each page, so that pages can use the same streams.
  SharedStreams shared{CosDocument(document)};
  if (!reader.IsMultiPage()) {
    return reader.ReadInfo() && reader.Load() && AddLoadedPage(converter, reader, document, shared);
  }
  const size_t count = reader.GetPageCount();
  if (count == 0 || !CheckPagesFit(reader, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    // An unwanted page is passed over, while a wanted one that cannot be read or added ends the
    // whole conversion.
    if (!reader.IsPageWanted(i)) continue;
    if (!reader.ReadPageInfo(i) || !reader.LoadPage(i) ||
        !AddLoadedPage(converter, reader, document, shared)) {
      return false;
    }
  }
  // No page gets here when IsPageWanted turned down each index, and a PDF without pages is not
  // saved.
  return host::PDDocGetNumPages(document) > 0 ||
         Fail(IMG_E_UNSUPPORTED_IMAGE, "the file holds only thumbnails or masks");
}

bool SaveImagePdf(PDDoc document, const char16_t* path, uint32_t pdf_version) {
  // The last argument counts minor versions from PDF 1.3: for PDF 1.7, 0x10007 - 0x10003 gives 4.
  return SavePdfDocumentAs(document, path, /*optimize_for_web=*/true,
                           static_cast<int>(pdf_version - kPdf13Word));
}

bool WritePdf(ImageConverter& converter, ImageTransformer& reader, const char16_t* destination) {
  // Stays false when a host error cuts the lambda short, since the assignment is then not reached.
  bool written = false;
  CatchHostError([&] {
    const PdfDocument document(host::PDDocCreate());
    written = AddPages(converter, reader, document.get()) &&
              SaveImagePdf(document.get(), destination, converter.pdf_version);
  });
  return written;
}

}  // namespace

ImageConverter* CreateImageConverter() {
  auto* converter = new (std::nothrow) ImageConverter;
  if (!converter) SetLastError(kNotEnoughMemory);
  return converter;
}

bool DestroyImageConverter(ImageConverter* converter) {
  // Deleting null does nothing, so a null converter succeeds too.
  delete converter;
  return true;
}

bool SetImageCompression(ImageConverter* converter, uint32_t compression) {
  if (!CheckSetting(converter, compression, kImageCompressionJpeg)) return false;
  converter->compression = static_cast<ImageCompression>(compression);
  return true;
}

bool SetImagePdfVersion(ImageConverter* converter, uint32_t version) {
  if (!CheckSetting(converter, version, kPdf17)) return false;
  converter->pdf_version = kPdf13Word + version;
  return true;
}

bool SetImageQuality(ImageConverter* converter, uint32_t quality) {
  if (!CheckSetting(converter, quality, 100)) return false;
  converter->jpeg_quality = quality;
  return true;
}

bool IsImageFile(const char16_t* path) {
  if (!path) return Fail(kInvalidHandle);
  return CheckReadable(path) && DetectImageType(path) != ImageType::kUnknown;
}

bool IsSupportedImageExtension(const char16_t* extension) {
  if (!extension) return Fail(kInvalidHandle);
  // The order keeps the read inside the string: an empty one fails on its first character, before
  // the second is looked at. A lone dot fails on the second.
  if (extension[0] != u'.' || extension[1] == 0) return Fail(kInvalidParameter);
  return ListsType(kImageTypes, extension);
}

bool ConvertImage(ImageConverter* converter, const char16_t* source, const char* /*password*/,
                  const char16_t* destination) {
  if (!converter || !source || !destination) return Fail(kInvalidHandle);
  if (!CheckReadable(source)) return false;
  if (GetPathKind(destination) != PathKind::kNone && !CanWrite(destination)) {
    return Fail(kInvalidParameter, "the destination cannot be written");
  }

  const std::unique_ptr<ImageTransformer> reader = CreateTransformer(source);
  if (!reader) return Fail(IMG_E_UNSUPPORTED_IMAGE, "the file is not an image of a known format");
  // Must come before a page is loaded, because TakeImage may change this choice to Flate.
  reader->SetCompression(converter->compression);
  // Memory for pixels can run out in the page writer just as in the kit.
  const auto written =
      CatchKitFailure([&] { return reader->Open() && WritePdf(*converter, *reader, destination); });
  // An empty `written` means that a kit failure was caught, whose error is handed on here. A plain
  // false keeps the last error set by the step that failed.
  return written ? *written : FailWithKitError();
}

}  // namespace ravelo
