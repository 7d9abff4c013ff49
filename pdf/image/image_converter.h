// Turns an image file into a new PDF, with a page for each image in it.
//
// A converter is used by one thread at a time; different converters work side by side. A call that
// fails sets the last error: kInvalidHandle for a null argument, kInvalidParameter for a value out
// of range.
#pragma once

#include <cstdint>
#include <memory>

#include "pdf/image/image_page.h"

namespace ravelo {

// A version word has the major version in its high half and the minor in its low half.
constexpr uint32_t kPdf13Word = 0x10003;

struct ImageConverter {
  // A conversion leaves its last page's choice here: set it again to get the automatic mode back.
  ImageCompression compression = kImageCompressionAuto;
  uint32_t jpeg_quality = 80;
  uint32_t pdf_version = kPdf13Word;
};

ImageConverter* CreateImageConverter();
bool DestroyImageConverter(ImageConverter* converter);

struct ImageConverterDestroyer {
  void operator()(ImageConverter* converter) const { DestroyImageConverter(converter); }
};
using ImageConverterGuard = std::unique_ptr<ImageConverter, ImageConverterDestroyer>;

// JPEG and JPEG 2000 files are embedded as they are, whatever the compression.
bool SetImageCompression(ImageConverter* converter, uint32_t compression);
bool SetImagePdfVersion(ImageConverter* converter, uint32_t version);  // kPdf13 to kPdf17.
bool SetImageQuality(ImageConverter* converter, uint32_t quality);     // 0 to 100.

// These two leave the last error alone when the answer is simply no. The first goes by the file's
// data; the second takes an extension with its dot, in any letter case.
bool IsImageFile(const char16_t* path);
bool IsSupportedImageExtension(const char16_t* extension);

// Replaces the destination, or leaves it as it was. No format has a use for the password, which may
// be null.
bool ConvertImage(ImageConverter* converter, const char16_t* source, const char* password,
                  const char16_t* destination);

}  // namespace ravelo
