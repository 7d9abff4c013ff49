/*
 * Decodes PNG data in memory with libpng, giving either the header's facts or the pixels. A
 * Decoder serves one reading, because libpng uses up its view of the bytes through TakeBytes;
 * Decode therefore calls ReadInfo itself. Errors leave libpng as exceptions, and the destructor
 * then frees its structures.
 */
#include "imaging/png.h"

#include <png.h>

#include "imaging/depth.h"
#include "imaging/kit_error.h"

namespace ravelo {
namespace {

// libpng does not allow its error handler to return, so the exception takes the place of its
// longjmp.
[[noreturn]] void ThrowError(png_structp, const char* message) {
  throw KitFailure{KitError::kReadError, std::string("the PNG image is damaged: ") + message};
}

void IgnoreWarning(png_structp, const char*) {}

void TakeBytes(png_structp png, png_bytep buffer, size_t count) {
  auto& rest = *static_cast<std::string_view*>(png_get_io_ptr(png));
  // Checked before copying, so that libpng does not go on with a buffer filled in part.
  if (count > rest.size()) throw CutOffFailure();
  rest.remove_prefix(rest.copy(reinterpret_cast<char*>(buffer), count));
}

class Decoder {
 public:
  explicit Decoder(std::string_view bytes)
      : rest_(bytes),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowError, IgnoreWarning)),
        info_(png_create_info_struct(png_)) {}
  // libpng holds the address of rest_, and a copy would free the same structures twice.
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { png_destroy_read_struct(&png_, &info_, nullptr); }

  KitInfo ReadInfo() {
    // Without a read structure libpng makes no info structure either, so this one test covers
    // both.
    if (!info_) throw KitFailure{KitError::kPngInit, "the PNG decoder did not start"};
    png_set_read_fn(png_, &rest_, TakeBytes);
    // Lifts libpng's own limits on the sides, which leaves the decision to CheckImageSize.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Texts and profiles are of no use here, and can be decompression bombs.
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // Must come after the call for all chunks, which turns pHYs off as well. That call spares the
    // palette and its transparency.
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_AS_DEFAULT,
                                reinterpret_cast<png_const_bytep>("pHYs"), 1);
    png_read_info(png_, info_);

    const int type = png_get_color_type(png_, info_);
    const uint32_t bits = type & PNG_COLOR_MASK_ALPHA ? 32 : type == PNG_COLOR_TYPE_RGB ? 24 : 8;
    return {png_get_image_width(png_, info_), png_get_image_height(png_, info_), bits,
            ReadResolution()};
  }

  KitImage Decode() {
    const KitInfo info = ReadInfo();
    CheckImageSize(info.width, info.height);
    const bool has_palette = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE;
    if (has_palette) {
      // Spreads indices of 1, 2 or 4 bits over a byte each.
      png_set_packing(png_);
    } else {
      ExpandSamples(info.bits);
    }
    const int passes = png_set_interlace_handling(png_);
    // Puts the requested conversions into effect, so they must be set before it and the channels
    // asked for after it.
    png_read_update_info(png_, info_);

    KitImage image = KitImage::Allocate(info.width, info.height, 8 * png_get_channels(png_, info_));
    image.palette = has_palette ? ReadPalette() : GrayRamp();
    for (int pass = 0; pass < passes; ++pass) {
      // Each pass of an interlaced image fills in more pixels of the same rows, so all passes must
      // be given the same memory.
      for (size_t y = 0; y < image.height; ++y) png_read_row(png_, image.row(y), nullptr);
    }
    return image;
  }

 private:
  Resolution ReadResolution() const {
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (!png_get_pHYs(png_, info_, &x, &y, &unit)) return {};
    // Without the metre as unit, the two numbers state only the shape of a pixel.
    return {unit == PNG_RESOLUTION_METER ? ResolutionUnit::kMetre : ResolutionUnit::kNone,
            WholeResolution(x), WholeResolution(y)};
  }

  // Asks for one, three or four samples of 8 bits.
  void ExpandSamples(uint32_t bits) {
    // Brings gray below 8 bits up to 8 and turns a transparent colour into alpha.
    png_set_expand(png_);
    png_set_scale_16(png_);
    if (bits == 32) {
      png_set_gray_to_rgb(png_);
    } else if (png_get_valid(png_, info_, PNG_INFO_tRNS)) {
      const png_color_16 white{0, 255, 255, 255, 255};
      // Blends that alpha into white and drops it, so the image keeps one or three channels.
      png_set_background(png_, &white, PNG_BACKGROUND_GAMMA_SCREEN, /*need_expand=*/0, 1);
    }
  }

  Palette ReadPalette() const {
    png_colorp colors = nullptr;
    png_bytep alphas = nullptr;
    int color_count = 0, alpha_count = 0;
    png_get_PLTE(png_, info_, &colors, &color_count);
    png_get_tRNS(png_, info_, &alphas, &alpha_count, nullptr);
    Palette palette{};
    for (int i = 0; i < color_count; ++i) {
      // The file may list fewer alphas than colours, and the colours left over are opaque.
      const uint8_t alpha = i < alpha_count ? alphas[i] : 255;
      palette[i] = OnWhite({colors[i].red, colors[i].green, colors[i].blue}, alpha);
    }
    return palette;
  }

  std::string_view rest_;
  png_structp png_;
  png_infop info_;
};

}  // namespace

std::optional<KitInfo> KitPngInfo(const KitSource& source) {
  return CatchKitFailure([&] { return Decoder(source.Bytes()).ReadInfo(); });
}

std::optional<KitImage> KitReadPng(const KitSource& source, uint32_t bits) {
  return CatchKitFailure([&] { return ToDepth(Decoder(source.Bytes()).Decode(), bits); });
}

}  // namespace ravelo
