/*
 * Reads, checks and writes JPEG images with libjpeg. Each use makes a Codec, whose error handlers
 * throw a KitFailure, and for reading ReadHeader then attaches the bytes and screens the header.
 * KitJpegInfo needs no more than that, while CheckJpeg decodes the image and drops the samples.
 * KitCheckJpeg runs CheckJpeg only if FindJpegVerdict has no verdict for the file. KitWriteJpeg
 * feeds rows to an Encoder, whose output grows in a StringDestination.
 */
#include "imaging/jpeg.h"

#include <cstdio>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "imaging/exif.h"
#include "imaging/jpeg_check.h"
#include "imaging/jpeg_checks_ahead.h"
#include "imaging/kit_error.h"

namespace ravelo {
namespace {

[[noreturn]] void ThrowError(j_common_ptr codec) {
  // Memory running short keeps an error of its own, by which the read-ahead knows that it has no
  // verdict on the file.
  if (codec->err->msg_code == JERR_OUT_OF_MEMORY) throw NoMemoryFailure();
  char message[JMSG_LENGTH_MAX];
  codec->err->format_message(codec, message);
  throw KitFailure{KitError::kJpegRead, std::string("the JPEG image cannot be read: ") + message};
}

// The library only warns when it makes up pixels. A file that lacks nothing but its end marker is
// whole, but in a progressive one that cannot be told from missing scans.
void ThrowIfPixelsAreLost(j_common_ptr codec, int level) {
  // Warnings come with a negative level, and trace messages with 0 or more. The cast below holds
  // only for a decompressor.
  if (level >= 0 || !codec->is_decompressor) return;
  const auto* decoder = reinterpret_cast<j_decompress_ptr>(codec);
  // At the end of the bytes the library warns with JWRN_JPEG_EOF and supplies an end marker
  // itself. If pixels were still due, the entropy decoder runs into that marker and warns with
  // JWRN_HIT_MARKER.
  const int warning = codec->err->msg_code;
  if (warning == JWRN_HIT_MARKER || (warning == JWRN_JPEG_EOF && decoder->progressive_mode)) {
    throw KitFailure{KitError::kJpegRead, "the JPEG image is cut off or damaged"};
  }
  if (warning == JWRN_HUFF_BAD_CODE || warning == JWRN_MUST_RESYNC) ThrowError(codec);
}

// Each scan goes over the whole image, however few bytes it has.
void LimitScans(j_common_ptr codec) {
  constexpr int kMostScans = 100;
  // Called again and again while decoding, so it stops the work midway: scan 100 still passes,
  // scan 101 throws.
  if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMostScans) {
    throw KitFailure{KitError::kJpegRead, "the JPEG image has too many scans"};
  }
}

// A libjpeg state with its error handlers, destroyed on every way out. State() zeroes it, so
// jpeg_destroy does no harm even if the create call was never reached. The handlers are set first
// because that call may already fail; it keeps `err` and clears the rest. `err` points into the
// object, so it must not be copied.
template <typename State>
struct Codec : State {
  Codec() : State() {
    this->err = jpeg_std_error(&errors);
    errors.error_exit = ThrowError;
    errors.emit_message = ThrowIfPixelsAreLost;
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
  ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<State*>(this))); }

  jpeg_error_mgr errors{};
};

using Decoder = Codec<jpeg_decompress_struct>;
using Encoder = Codec<jpeg_compress_struct>;

void ReadHeader(Decoder& decoder, std::string_view bytes) {
  constexpr int kExifMarker = JPEG_APP0 + 1;
  jpeg_create_decompress(&decoder);
  // The bytes are not copied, so they must outlive the decoder.
  jpeg_mem_src(&decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Must come before jpeg_read_header, which otherwise skips these markers. The limit is large
  // enough to keep any marker whole.
  jpeg_save_markers(&decoder, kExifMarker, UINT16_MAX);
  jpeg_read_header(&decoder, TRUE);
  const int components = decoder.num_components;
  if (components != 1 && components != 3 && components != 4) {
    throw KitFailure{KitError::kJpegComponents, "the JPEG image's colours are not supported"};
  }
  CheckImageSize(decoder.image_width, decoder.image_height);
}

Resolution JfifResolution(const Decoder& decoder) {
  // The marker numbers its units as we do, but does not know metres.
  const auto unit = static_cast<ResolutionUnit>(decoder.density_unit);
  // Without this, a larger unit in the marker could pass for metres.
  if (unit > ResolutionUnit::kCentimetre) return {};
  return {unit, decoder.X_density, decoder.Y_density};
}

// Collects the encoder's output.
struct StringDestination : jpeg_destination_mgr {
  StringDestination() : jpeg_destination_mgr() {
    init_destination = [](j_compress_ptr encoder) { Of(encoder).Grow(); };
    empty_output_buffer = [](j_compress_ptr encoder) -> boolean {
      Of(encoder).Grow();
      return TRUE;
    };
    term_destination = [](j_compress_ptr encoder) {
      // Cuts off the unused tail. For 100,000 bytes of output, two steps of 65,536 make 131,072,
      // of which 31,072 are free.
      Of(encoder).bytes.resize(Of(encoder).bytes.size() - Of(encoder).free_in_buffer);
    };
  }

  static StringDestination& Of(j_compress_ptr encoder) {
    return *static_cast<StringDestination*>(encoder->dest);
  }

  void Grow() {
    constexpr size_t kStep = 1 << 16;
    bytes.resize(bytes.size() + kStep);
    // Taken after the resize, which may have moved the string.
    next_output_byte = reinterpret_cast<JOCTET*>(&bytes[bytes.size() - kStep]);
    free_in_buffer = kStep;
  }

  std::string bytes;
};

}  // namespace

std::optional<JpegInfo> KitJpegInfo(const KitSource& source) {
  return CatchKitFailure([&] {
    Decoder decoder;
    ReadHeader(decoder, source.Bytes());
    JpegInfo info{{decoder.image_width, decoder.image_height,
                   static_cast<uint32_t>(8 * decoder.num_components), JfifResolution(decoder)}};
    // Other data, such as XMP, may use the same marker, so the search goes on until one reads as
    // EXIF.
    for (auto* marker = decoder.marker_list; marker; marker = marker->next) {
      if (const auto exif = ReadExif({marker->data, marker->data_length})) {
        info.exif_resolution = exif->resolution;
        info.orientation = exif->orientation;
        break;
      }
    }
    return info;
  });
}

void CheckJpeg(std::string_view bytes) {
  Decoder decoder;
  ReadHeader(decoder, bytes);
  if (decoder.arith_code) {
    throw KitFailure{KitError::kJpegRead, "PDF does not allow JPEG with arithmetic coding"};
  }
  jpeg_progress_mgr progress{.progress_monitor = LimitScans};
  decoder.progress = &progress;
  // At an eighth of the size, and without colour, little is left but the entropy decoding.
  decoder.scale_denom = 8;
  decoder.do_fancy_upsampling = FALSE;
  decoder.do_block_smoothing = FALSE;
  if (decoder.jpeg_color_space == JCS_YCbCr) decoder.out_color_space = JCS_GRAYSCALE;
  // For a progressive image this call already reads all the scans, so LimitScans must be in place
  // before it.
  jpeg_start_decompress(&decoder);

  // The output size is known only once decompression has started. One row is enough, as each
  // overwrites the last.
  std::vector<JSAMPLE> samples(size_t{decoder.output_width} * decoder.output_components);
  JSAMPROW row = samples.data();
  while (decoder.output_scanline < decoder.output_height) jpeg_read_scanlines(&decoder, &row, 1);
}

// Reads only the header: 8000 by 6000 pixels in one scan is light, 9000 by 6000 is not. It catches
// failures itself, so the thread's last error stays as it was.
bool IsLightJpeg(std::string_view bytes) {
  try {
    Decoder decoder;
    ReadHeader(decoder, bytes);
    return !jpeg_has_multiple_scans(&decoder) &&
           uint64_t{decoder.image_width} * decoder.image_height <= kMostPixelsOfALightJpeg;
  } catch (const KitFailure&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitCheckJpeg(const KitSource& source) {
  const auto check = [&] {
    // The bytes are read before the identity is taken, so they are those of the file it names.
    const std::string_view bytes = source.Bytes();
    const std::optional<FileIdentity> identity = source.Identity();
    const std::optional<JpegVerdict> verdict = identity ? FindJpegVerdict(*identity) : std::nullopt;
    // There is no verdict if the file was not read ahead, or if its check came to nothing, for
    // instance for lack of memory.
    if (!verdict) {
      CheckJpeg(bytes);
    } else if (!verdict->sound) {
      // Thrown again here, so that the failure found on a worker becomes the last error of this
      // thread.
      throw verdict->failure;
    }
    return true;
  };
  return CatchKitFailure(check).has_value();
}

std::optional<std::string> KitWriteJpeg(const KitImage& image, int quality) {
  return CatchKitFailure([&] {
    if (image.bits != 8 && image.bits != 24) {
      throw KitFailure{KitError::kBadArgument, "JPEG cannot hold an image of this depth"};
    }
    // Declared before the encoder, so that it outlives it.
    StringDestination destination;
    Encoder encoder;
    jpeg_create_compress(&encoder);
    // Set after jpeg_create_compress, which clears the field.
    encoder.dest = &destination;
    encoder.image_width = image.width;
    encoder.image_height = image.height;
    encoder.input_components = static_cast<int>(image.bits / 8);
    encoder.in_color_space = image.bits == 8 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space, and sets a quality of its own, so it stands between the two.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, /*force_baseline=*/TRUE);

    jpeg_start_compress(&encoder, TRUE);
    for (size_t y = 0; y < image.height; ++y) {
      JSAMPROW row = image.row(y);
      jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    // The string has its final length only after jpeg_finish_compress has called term_destination.
    return std::move(destination.bytes);
  });
}

}  // namespace ravelo
