#include "imaging/tiff.h"

#include "imaging/depth.h"
#include "imaging/tiff_colors.h"
#include "imaging/tiff_file.h"

namespace ravelo {
namespace {

Resolution ReadResolution(const TiffFile& file) {
  const auto unit = file.Field<uint16_t>(TIFFTAG_RESOLUTIONUNIT);
  return {unit == RESUNIT_NONE         ? ResolutionUnit::kNone
          : unit == RESUNIT_CENTIMETER ? ResolutionUnit::kCentimetre
                                       : ResolutionUnit::kInch,
          WholeResolution(file.Field<float>(TIFFTAG_XRESOLUTION) + 0.5),
          WholeResolution(file.Field<float>(TIFFTAG_YRESOLUTION) + 0.5)};
}

// The depth that a caller chooses by. Colour in few bits, such as RGBA at two bits a sample, must
// not pass for an image with a palette.
uint32_t BitsPerPixel(const TiffFile& file) {
  const uint32_t samples = file.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
  const uint32_t bits = samples * file.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE);
  return samples > 1 && bits == 8 ? 32 : bits;
}

// libtiff takes a page whose palette it cannot read for a gray one.
void CheckPaletteWasRead(const TiffFile& file, size_t page) {
  if (file.FindNumber(page, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_PALETTE &&
      file.Field<uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_MINISBLACK) {
    throw KitFailure{KitError::kReadError, "the TIFF image's palette is cut off or missing"};
  }
}

}  // namespace

KitTiff KitOpenTiff(const KitSource& source) {
  return CatchKitFailure([&] { return std::make_shared<TiffFile>(source); }).value_or(nullptr);
}

size_t KitTiffPageCount(const TiffFile& file) { return file.page_count(); }

std::optional<KitInfo> KitTiffPageInfo(TiffFile& file, size_t page) {
  return CatchKitFailure([&] {
    file.SelectPage(page);
    return KitInfo{file.Field<uint32_t>(TIFFTAG_IMAGEWIDTH),
                   file.Field<uint32_t>(TIFFTAG_IMAGELENGTH), BitsPerPixel(file),
                   ReadResolution(file), ToOrientation(file.Field<uint16_t>(TIFFTAG_ORIENTATION))};
  });
}

std::optional<KitImage> KitReadTiffPage(TiffFile& file, size_t page, uint32_t bits) {
  return CatchKitFailure([&] {
    file.SelectPage(page);
    CheckPaletteWasRead(file, page);
    return ToDepth(DecodeTiffPage(file), bits);
  });
}

std::optional<uint32_t> KitGetTiffTag(const TiffFile& file, size_t page, uint16_t tag) {
  return CatchKitFailure([&] { return file.FindNumber(page, tag); }).value_or(std::nullopt);
}

}  // namespace ravelo
