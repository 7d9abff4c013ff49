/*
 * Turns a scanned image into a fax-coded mask and two JPEGs, and swaps it in the document for a
 * form that draws them. SuitsMixedRaster and MixedRasterLoad read the PDF's objects to judge the
 * image and its cost. MakeMixedRaster works from files alone: it has the image drawn, lets
 * Separate take it apart and encodes the parts. ReplaceScan then adds these to the document,
 * provided their data is smaller than the image's.
 */
#include "companions/pellix/scan/mixed_raster.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <qpdf/QPDF.hh>
#include <stdexcept>

#include "companions/pellix/pdf/rendering.h"
#include "companions/pellix/scan/separation.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr int kLeastSide = 400;
constexpr int kMaxSide = 15000;
constexpr double kMaxResolution = 2400;
constexpr int kPaperQuality = 65;
constexpr int kInkQuality = 60;

// The layers are made here, at some 13 bytes a pixel, from a colour picture that Ghostscript draws
// into the scratch folder.
constexpr double kLayerBytesPerPixel = 16;
constexpr double kPictureBytesPerPixel = 4;
constexpr uint64_t kDrawingMemory = 64 * kMegabyte;

// Pictures that say nothing of their resolution are placed at 72 or 96 dpi. Such a one is taken for
// a sheet of the usual length.
constexpr double kLeastScannerResolution = 140;
constexpr double kSheetInches = 11.7;

template <typename Write>
EncodedLayer Encode(const Bitmap& layer, Write write) {
  l_uint8* bytes = nullptr;
  size_t size = 0;
  const bool failed = write(&bytes, &size) != 0;
  // Takes the buffer before the failure is acted on, so it is freed when this throws and also when
  // the copy below does.
  const std::unique_ptr<l_uint8, decltype(&lept_free)> owner(bytes, lept_free);
  if (failed) throw std::runtime_error("a picture cannot be compressed");
  return {layer.width(), layer.height(), std::string(bytes, bytes + size)};
}

EncodedLayer EncodeColors(const Bitmap& layer, int quality) {
  return Encode(layer, [&](l_uint8** bytes, size_t* size) {
    return pixWriteMemJpeg(bytes, size, layer, quality, /*progressive=*/1);
  });
}

// Leptonica writes a TIFF as a header, one strip of fax data and then the directory, whose offset
// ends the header.
EncodedLayer EncodeMask(const Bitmap& mask) {
  constexpr size_t kHeaderSize = 8;
  EncodedLayer tiff = Encode(mask, [&](l_uint8** bytes, size_t* size) {
    return pixWriteMemTiff(bytes, size, mask, IFF_TIFF_G4);
  });
  uint32_t directory = 0;
  // The offset is the header's last 4 bytes, in the machine's own byte order. With an offset of
  // 5008, bytes 8 to 5007 are kept, which are the strip.
  std::memcpy(&directory, &tiff.data.at(kHeaderSize - sizeof directory), sizeof directory);
  tiff.data = tiff.data.substr(kHeaderSize, directory - kHeaderSize);
  return tiff;
}

std::string NewImage(QPDF& pdf, const EncodedLayer& layer, const std::string& entries) {
  Object image = pdf.newStream(layer.data);
  image.replaceDict(
      Object::parse(&pdf, fmt::format("<</Type/XObject/Subtype/Image/Width {}/Height {}{}>>",
                                      layer.width, layer.height, entries)));
  return image.unparse();
}

}  // namespace

bool SuitsMixedRaster(const PlacedImage& scan) {
  const Object& image = scan.image;
  const auto has = [&](const char* key) { return !Get(image, key).isNull(); };
  // The braces make minmax return values. Given two temporaries as plain arguments, it would
  // return references that dangle.
  const auto [shorter, longer] =
      std::minmax({IntegerOf(Get(image, "/Width")), IntegerOf(Get(image, "/Height"))});
  // Decoding comes last, so that it is spent only on images that pass the cheap tests.
  return shorter >= kLeastSide && longer <= kMaxSide && scan.DotsPerInch() <= kMaxResolution &&
         IntegerOf(Get(image, "/BitsPerComponent")) != 1 &&
         Get(image, "/ImageMask").unparseResolved() != "true" && !has("/Mask") && !has("/SMask") &&
         !has("/SMaskInData") && (!CanDecode(image) || Decode(image, 0));
}

PageLoad MixedRasterLoad(const PlacedImage& scan) {
  const double pixels = static_cast<double>(IntegerOf(Get(scan.image, "/Width"))) *
                        IntegerOf(Get(scan.image, "/Height"));
  // 2480 × 3508 pixels take 139 MB for the layers and 35 MB for the picture. The picture is a
  // file, so it counts as memory but not as address space.
  const auto layers = static_cast<uint64_t>(pixels * kLayerBytesPerPixel);
  return {.memory = kDrawingMemory + layers + static_cast<uint64_t>(pixels * kPictureBytesPerPixel),
          .address_space = kThreadAddressSpace + layers};
}

std::optional<MixedRaster> MakeMixedRaster(const std::string& image_pdf, double dots_per_inch) {
  const std::string pixels = image_pdf + ".ppm";
  const ScopedPath pixels_owner(Utf8ToWide(pixels));
  if (!RenderImage(image_pdf, Shades::kColor, pixels)) return std::nullopt;
  const Bitmap scan(pixRead(pixels.c_str()));
  if (dots_per_inch < kLeastScannerResolution) {
    // A long side of 3508 pixels gives 3508 / 11.7 = 300 dpi. The figure is only ever raised: 800
    // pixels placed at 100 dpi would give 68, so 100 stays.
    dots_per_inch = std::max(dots_per_inch, std::max(scan.width(), scan.height()) / kSheetInches);
  }
  const std::optional<Separation> layers = Separate(scan, dots_per_inch);
  if (!layers) return std::nullopt;
  return MixedRaster{EncodeMask(layers->mask), EncodeColors(layers->ink, kInkQuality),
                     EncodeColors(layers->paper, kPaperQuality)};
}

bool ReplaceScan(const PlacedImage& scan, const MixedRaster& layers) {
  const auto& [mask, ink, paper] = layers;
  const size_t size = mask.data.size() + ink.data.size() + paper.data.size();
  Object image = scan.image;
  // Only the data is compared, not the dictionaries. This must come before the first new object,
  // so that a refusal leaves the document as it was.
  if (size >= image.getRawStreamData()->getSize()) return false;

  QPDF& pdf = image.getQPDF();
  const std::string colors = "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/DCTDecode";
  // Fax data decodes black to 0 by default, and a stencil lets colour through where it is 0. So
  // the set pixels of the mask are those that show ink, and no /Decode is needed.
  const std::string stencil = NewImage(
      pdf, mask,
      fmt::format("/ImageMask true/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns {}/Rows {}>>",
                  mask.width, mask.height));
  // An image fills the unit square, and so do this form's box and both layers, so the page's own
  // matrix places them as it did the image. Paper is drawn first because it is opaque and would
  // hide the ink.
  Object form = NewStream(
      pdf,
      fmt::format(
          "/Type/XObject/Subtype/Form/BBox[0 0 1 1]/Resources<</XObject<</Paper {}/Ink {}>>>>",
          NewImage(pdf, paper, colors), NewImage(pdf, ink, colors + "/Mask " + stencil)),
      "/Paper Do /Ink Do");
  // These keep the image's layer visibility, place in the structure and metadata. A key that the
  // image lacks is set to null, which in a PDF means absent.
  for (const char* key : {"/OC", "/StructParent", "/Metadata"}) {
    form.getDict().replaceKey(key, Get(image, key));
  }
  // A copied handle still refers to the same dictionary, so this changes the document although
  // `scan` is const.
  Object(scan.directory).replaceKey(scan.name, form);
  return true;
}

}  // namespace ravelo::pellix
