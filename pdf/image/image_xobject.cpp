/*
 * Turns the page that a reader has loaded into an image stream of the PDF document. JPEG and JPEG
 * 2000 files go in byte for byte, under a filter that leaves the decoding to the viewer; other
 * images are encoded from their pixels with Flate or JPEG. For those, EncodeImageStream asks
 * ChooseCompression for the method and then builds dictionary and data, after EncodeRgbaImage has
 * split off the alpha, if there is one.
 */
#include "pdf/image/image_xobject.h"

#include <algorithm>

#include "imaging/jpeg.h"
#include "pdf/image/row_class.h"

namespace ravelo {
namespace {

CosObject NewIndexedColorSpace(CosDocument document, const KitImage& image, SharedStreams& shared) {
  // A depth of 1 gives 2 colours and a highest index of 1; a depth of 8 gives 256 and 255. The
  // palette must hold at least `count` entries, as the view below reads that many.
  const int count = 1 << image.bits;
  static_assert(sizeof(PaletteColor) == 3, "a palette is a lookup table as it stands");
  const std::string_view lookup(reinterpret_cast<const char*>(image.palette.data()),
                                count * sizeof(PaletteColor));
  return document.NewArray({document.NewName("Indexed"), document.NewName("DeviceRGB"),
                            document.NewInteger(count - 1), shared.FlateStream(lookup)});
}

// With a depth of 0 the viewer takes the colours from the data.
CosObject NewImageDictionary(CosDocument document, const char* filter, uint32_t width,
                             uint32_t height, uint32_t bits) {
  const CosObject dictionary = document.NewDict({{"Filter", document.NewName(filter)},
                                                 {"Type", document.NewName("XObject")},
                                                 {"Subtype", document.NewName("Image")},
                                                 {"Width", document.NewInteger(width)},
                                                 {"Height", document.NewInteger(height)}});
  if (bits == 0) return dictionary;
  // The depth counts a whole pixel, but the entry wants one component: 24 bits are three of 8, and
  // 32 are four of 8.
  dictionary.Put("BitsPerComponent", document.NewInteger(std::min(bits, 8u)));
  // Only an embedded file brings a depth of 32 here, so it means four inks. Decoded images with
  // alpha arrive as separate parts of 24 and 8 bits.
  const char* colors = bits == 32 ? "DeviceCMYK" : bits == 24 ? "DeviceRGB" : "DeviceGray";
  dictionary.Put("ColorSpace", document.NewName(colors));
  if (bits == 32) {
    // JPEG files store their inks inverted.
    const CosObject decode = document.NewArray();
    // Each pair gives an ink's value for the lowest and the highest sample, so 1 and 0 turn the
    // scale round.
    for (const int limit : {1, 0, 1, 0, 1, 0, 1, 0}) decode.Append(document.NewInteger(limit));
    dictionary.Put("Decode", decode);
  }
  return dictionary;
}

CosObject EmbedImageFile(const ImageTransformer& reader, const char* filter, CosDocument document) {
  const ImagePage& page = reader.page();
  // Takes file_bits, not the depth that pages are written at, because the viewer decodes the
  // file's own samples.
  return document.NewStream(reader.file_bytes(), NewImageDictionary(document, filter, page.width,
                                                                    page.height, page.file_bits));
}

// Whether the palette is a ramp of grays, rising or falling. JPEG changes values a little, which
// an index survives only where neighbours look alike.
bool IsGrayRamp(const Palette& palette) {
  const Palette ramp = GrayRamp();
  return palette == ramp || std::equal(palette.begin(), palette.end(), ramp.rbegin());
}

bool CanBeJpeg(const KitImage& image) {
  return std::max(image.width, image.height) <= kLongestJpegSide &&
         (image.bits == 24 || (image.bits == 8 && IsGrayRamp(image.palette)));
}

ImageCompression ChooseCompression(ImageCompression wish, const KitImage& image) {
  constexpr uint64_t kLargestSmallImage = 40000;
  // Goes before the caller's wish, so that JPEG asked for an image that cannot take it becomes
  // Flate.
  if (!CanBeJpeg(image)) return kImageCompressionFlate;
  if (wish != kImageCompressionAuto) return wish;

  // The middle row alone stands for the image: a height of 601 gives row 300.
  const RowClass kind = ClassifyImageRow(image.row(image.height / 2), image.width, image.bits);
  // Auto is then stored as the choice, and EncodeImageStream treats it as Flate, since it is not
  // JPEG.
  if (kind == RowClass::kUnknown) return kImageCompressionAuto;
  // Widened first, as the product of two 32-bit sides can overflow 32 bits. An image of 200 by 200
  // has exactly 40000 pixels and is still small; 201 by 200 is large.
  const bool large = uint64_t{image.width} * image.height > kLargestSmallImage;
  const bool lossy = kind == RowClass::kPhotograph || (kind == RowClass::kSmooth && large);
  return lossy ? kImageCompressionJpeg : kImageCompressionFlate;
}

std::optional<CosObject> EncodeImageStream(ImageConverter& converter, CosDocument document,
                                           const KitImage& image, SharedStreams& shared) {
  converter.compression = ChooseCompression(converter.compression, image);
  const bool as_jpeg = converter.compression == kImageCompressionJpeg;
  const CosObject dictionary = NewImageDictionary(document, as_jpeg ? "DCTDecode" : "FlateDecode",
                                                  image.width, image.height, image.bits);
  // Takes the place of the DeviceGray set for these depths, because the samples are palette
  // indexes.
  if (image.bits < 24) dictionary.Put("ColorSpace", NewIndexedColorSpace(document, image, shared));
  if (const int index = image.transparent_index; index != KitImage::kNoTransparentIndex) {
    // The array is a range from lowest to highest sample, so the same index twice hides just that
    // one.
    dictionary.Put("Mask",
                   document.NewArray({document.NewInteger(index), document.NewInteger(index)}));
  }
  if (!as_jpeg) return document.NewFlateStream(image.pixels.bytes(), dictionary);

  const auto jpeg = KitWriteJpeg(image, static_cast<int>(converter.jpeg_quality));
  if (jpeg) return document.NewStream(*jpeg, dictionary);
  FailWithKitError();
  return std::nullopt;
}

std::optional<CosObject> EncodeRgbaImage(ImageConverter& converter, CosDocument document,
                                         const KitImage& image, SharedStreams& shared) {
  const KitImage colors = KitImage::Allocate(image.width, image.height, 24);
  const PixelBlock alphas(size_t{image.width} * image.height);
  const uint8_t* from = image.pixels.data();
  uint8_t* color = colors.pixels.data();
  uint8_t* alpha = alphas.data();
  // Walks the pixels as one run, with no padding between rows on either side. An image of 2 by 1
  // has 8 bytes, of which 6 go to the colours and 2 to the alphas.
  for (size_t left = alphas.size(); left > 0; --left) {
    for (size_t i = 0; i < 3; ++i) *color++ = *from++;
    *alpha++ = *from++;
  }

  const std::optional<CosObject> xobject = EncodeImageStream(converter, document, colors, shared);
  // Alphas that are all 0xFF mean an opaque image, which needs no soft mask; a single lower one
  // brings the mask in.
  if (xobject && alphas.bytes().find_first_not_of('\xFF') != std::string_view::npos) {
    const CosObject mask =
        NewImageDictionary(document, "FlateDecode", image.width, image.height, 8);
    xobject->Put("SMask", document.NewFlateStream(alphas.bytes(), mask));
  }
  return xobject;
}

}  // namespace

std::optional<CosObject> BuildImageXObject(ImageConverter& converter,
                                           const ImageTransformer& reader, CosDocument document,
                                           SharedStreams& shared) {
  // Starts each page from the reader's compression, so that the choice stored for the page before
  // does not decide this one.
  converter.compression = reader.compression();
  const ImageType type = reader.GetFileType();
  if (type == ImageType::kJpeg) return EmbedImageFile(reader, "DCTDecode", document);
  if (type == ImageType::kJp2 || type == ImageType::kJpeg2000Codestream) {
    return EmbedImageFile(reader, "JPXDecode", document);
  }
  const KitImage& image = reader.image();
  return image.bits == 32 ? EncodeRgbaImage(converter, document, image, shared)
                          : EncodeImageStream(converter, document, image, shared);
}

}  // namespace ravelo
