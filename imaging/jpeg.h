#pragma once

#include <optional>
#include <string>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

struct JpegInfo : KitInfo {
  // The density of the JFIF marker is the `resolution`; this is what the EXIF tags say.
  std::optional<Resolution> exif_resolution;
};

std::optional<JpegInfo> KitJpegInfo(const KitSource& source);

// Whether the image is whole and a PDF viewer can decode it. It costs the entropy decoding, about
// half of a real one: nothing less tells a cut-off or damaged file. Reading the coefficients
// instead is slower, as it keeps them all; a progressive image keeps them anyway, at two bytes a
// sample, which the kit's pixel limit bounds.
//
// A live read-ahead (jpeg_checks_ahead.h) may have made the same check already, on another thread;
// then its verdict counts, once that check is over. It is found by the file's identity: device,
// inode, size and times, taken after the source's bytes were read. That identity is what makes
// the bytes that the source holds, and that are embedded, those that were checked.
bool KitCheckJpeg(const KitSource& source);

constexpr uint32_t kLongestJpegSide = 65500;

// Encodes an image of 24 bits, or the indices of one of 8 bits as if they were gray.
std::optional<std::string> KitWriteJpeg(const KitImage& image, int quality);

}  // namespace ravelo
