// libtiff's own conversion to RGBA serves for the colour spaces that take arithmetic. It would lose
// palettes and plain alpha, and knows few depths, so the simple colour spaces are done here.
#include "imaging/tiff_colors.h"

#include <endian.h>

#include <algorithm>
#include <span>

#include "imaging/depth.h"
#include "imaging/tiff_samples.h"

namespace ravelo {
namespace {

enum class Alpha { kNone, kPlain, kMultipliedIn };

// How the samples of a pixel make a colour.
struct ColorModel {
  size_t colors = 0;  // 1 for a palette or gray, 3 for RGB, 4 for CMYK.
  Alpha alpha = Alpha::kNone;
  // The number of values a sample can take once it is cut to 8 bits, and so the number of palette
  // entries in use: 16 for 4 bits, 256 for 8 bits and above.
  size_t levels = 256;
  Palette palette{};

  // The samples wanted for each pixel: the colours first, then alpha if there is any.
  size_t channels() const { return colors + (alpha != Alpha::kNone); }
};

// Zero means that FindSimpleModel gives up and libtiff converts the page. That goes for old-style
// JPEG whatever its colour space.
size_t CountColors(const TiffFile& file, uint16_t photometric) {
  if (file.Field<uint16_t>(TIFFTAG_COMPRESSION) == COMPRESSION_OJPEG) return 0;
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_PALETTE:
      return 1;
    case PHOTOMETRIC_RGB:
      return 3;
    case PHOTOMETRIC_SEPARATED:
      return 4;
    default:
      return 0;
  }
}

// Looks only at the first extra sample, the one that directly follows the colours. One of
// unspecified meaning is not taken for alpha and is left unread.
Alpha FindAlpha(const TiffFile& file) {
  uint16_t count = 0;
  uint16_t* kinds = nullptr;
  if (!TIFFGetField(file.get(), TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0) {
    return Alpha::kNone;
  }
  if (kinds[0] == EXTRASAMPLE_ASSOCALPHA) return Alpha::kMultipliedIn;
  return kinds[0] == EXTRASAMPLE_UNASSALPHA ? Alpha::kPlain : Alpha::kNone;
}

Palette ReadColorMap(const TiffFile& file, size_t levels) {
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (file.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE) > 8 ||
      !TIFFGetField(file.get(), TIFFTAG_COLORMAP, &red, &green, &blue)) {
    throw KitFailure{KitError::kBadArgument, "the TIFF image's palette is not supported"};
  }
  // Some writers store components of 8 bits in the place of 16.
  const auto is_wide = [&](const uint16_t* map) {
    return *std::max_element(map, map + levels) > 255;
  };
  // All three maps are judged together, so that one dark channel is not scaled differently from
  // the others. With a value such as 0xFFFF anywhere, each component keeps its high byte; if none
  // exceeds 255, they are taken as they are.
  const int shift = is_wide(red) || is_wide(green) || is_wide(blue) ? 8 : 0;
  Palette palette{};
  for (size_t i = 0; i < levels; ++i) {
    palette[i] = {static_cast<uint8_t>(red[i] >> shift), static_cast<uint8_t>(green[i] >> shift),
                  static_cast<uint8_t>(blue[i] >> shift)};
  }
  return palette;
}

std::optional<ColorModel> FindSimpleModel(const TiffFile& file) {
  const size_t samples = file.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
  const uint16_t bits = file.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE);
  const uint16_t likely = samples >= 3 ? PHOTOMETRIC_RGB
                          : bits == 1  ? PHOTOMETRIC_MINISWHITE
                                       : PHOTOMETRIC_MINISBLACK;
  // The guess from the sample count and depth serves only when the page lacks the tag.
  const uint16_t photometric = file.Field(TIFFTAG_PHOTOMETRIC, likely);

  ColorModel model{CountColors(file, photometric)};
  if (model.colors == 0 || model.colors > samples || bits == 0) return std::nullopt;
  if (samples > model.colors) model.alpha = FindAlpha(file);
  model.levels = size_t{1} << std::min<int>(bits, 8);
  model.palette = photometric == PHOTOMETRIC_PALETTE ? ReadColorMap(file, model.levels)
                                                     : GrayRamp(model.levels);
  // Level 0 is white here, so the ramp is turned round within the levels in use; the samples
  // themselves stay untouched.
  if (photometric == PHOTOMETRIC_MINISWHITE) {
    std::ranges::reverse(std::span(model.palette).first(model.levels));
  }
  return model;
}

// Expects model.channels() samples in a row, each below model.levels, since the first one is
// looked up in the palette even when the result is not used.
void ToRgba(const ColorModel& model, const uint8_t* samples, uint8_t* pixel) {
  const auto level = [&](size_t i) {
    // Stretches small samples over the byte: with 16 levels, 10 becomes 10 * 255 / 15 = 170.
    return model.levels == 256 ? samples[i] : samples[i] * 255 / static_cast<int>(model.levels - 1);
  };
  const PaletteColor& entry = model.palette[samples[0]];
  const uint8_t mapped[] = {entry.red, entry.green, entry.blue};
  const int alpha = model.alpha == Alpha::kNone ? 255 : level(model.colors);
  const auto plain = [&](int value) {
    // Undoes the multiplication: 64 at alpha 128 becomes 127. Alpha 0 would divide by zero, so the
    // value is kept, and a colour stored larger than its alpha is held at 255.
    const bool divide = model.alpha == Alpha::kMultipliedIn && alpha > 0;
    return divide ? std::min(value * 255 / alpha, 255) : value;
  };
  for (size_t i = 0; i < 3; ++i) {
    // For CMYK, ink and black both take away light: no ink with black at 55 gives 255 * 200 / 255
    // = 200.
    pixel[i] = model.colors == 1   ? plain(mapped[i])
               : model.colors == 3 ? plain(level(i))
                                   : (255 - plain(level(i))) * (255 - plain(level(3))) / 255;
  }
  pixel[3] = alpha;
}

KitImage DecodeSimple(const TiffFile& file, const ColorModel& model) {
  const bool bilevel = model.levels == 2 && file.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL) == 1;
  KitImage samples = bilevel ? ReadTiffBits(file) : ReadTiffSamples(file, model.channels());
  samples.palette = model.palette;
  const bool is_rgb =
      model.colors == 3 && model.levels == 256 && model.alpha != Alpha::kMultipliedIn;
  // One channel stays as indices with its palette, and 8-bit RGB with or without plain alpha
  // already has the final layout. The rest, such as CMYK or gray with alpha, is converted to RGBA
  // below.
  if (model.channels() == 1 || is_rgb) return samples;

  KitImage image = KitImage::Allocate(samples.width, samples.height, 32);
  // Runs through both buffers as one sequence of pixels, which relies on rows that follow each
  // other without padding.
  for (size_t i = 0; i < size_t{image.width} * image.height; ++i) {
    ToRgba(model, samples.pixels.data() + i * model.channels(), image.pixels.data() + i * 4);
  }
  return image;
}

KitImage DecodeWithLibrary(const TiffFile& file) {
  // Constructed before the allocation because its constructor also refuses pages and blocks that
  // are too large.
  const TiffBlocks blocks(file);
  KitImage image = KitImage::Allocate(blocks.page_width, blocks.page_height, 32);
  auto* raster = reinterpret_cast<uint32_t*>(image.pixels.data());
  // Asking for the file's own orientation leaves the rows as they are stored.
  if (!TIFFReadRGBAImageOriented(file.get(), image.width, image.height, raster,
                                 file.Field<uint16_t>(TIFFTAG_ORIENTATION), /*stop_on_error=*/1)) {
    throw file.Failure();
  }
  // libtiff packs red into the lowest byte of each word. Little-endian order puts red first in
  // memory on any machine.
  for (uint32_t& pixel : std::span(raster, size_t{image.width} * image.height)) {
    pixel = htole32(pixel);
  }
  if (file.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL) > 1) return image;
  return RedAsGray(image);
}

}  // namespace

// Works on the page that TiffFile::SelectPage chose last, so that call has to come first.
KitImage DecodeTiffPage(const TiffFile& file) {
  const std::optional<ColorModel> model = FindSimpleModel(file);
  return model ? DecodeSimple(file, *model) : DecodeWithLibrary(file);
}

}  // namespace ravelo
