// The module behind imaging/magick.h.
#include <fmt/format.h>
#include <magick/MagickCore.h>

#include <algorithm>
#include <mutex>

#include "imaging/kit_error.h"
#include "imaging/magick.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "ravelo/api.h"

namespace ravelo {
namespace {

// Makes a deleter for unique_ptr out of a library function that returns a pointer. The function is
// a template argument, so an owner needs no room to store it.
template <typename Object, Object* (*Destroy)(Object*)>
struct Destroyer {
  void operator()(Object* object) const { Destroy(object); }
};

template <typename Object, Object* (*Destroy)(Object*)>
using Owned = std::unique_ptr<Object, Destroyer<Object, Destroy>>;

// Once, before any thread reads: what the start makes is then seen to come before every reading,
// by the thread sanitizer too.
void StartMagick() {
  static const bool kStarted = [] {
    // Other code in the process may have started the library already; its settings, the thread
    // limit among them, are then left alone.
    if (!IsMagickCoreInstantiated()) {
      MagickCoreGenesis(nullptr, /*establish_signal_handlers=*/MagickFalse);
      SetMagickResourceLimit(ThreadResource, 1);
    }
    return true;
  }();
  static_cast<void>(kStarted);
}

// A message reads "reason `file name' @ place in the code".
KitFailure FailureOf(const ExceptionInfo& problem, const char* coder) {
  const std::string_view message = problem.reason ? problem.reason : "no image";
  // A mark that is missing is found at npos, the largest value, so the minimum is the first mark
  // present. With neither, substr keeps the whole message.
  const std::string_view reason =
      message.substr(0, std::min(message.find(" `"), message.find(" @")));
  const bool too_large = problem.severity == ResourceLimitError || problem.severity == CacheError ||
                         problem.severity == ImageError;
  return {too_large ? KitError::kNoMemory : KitError::kReadError,
          fmt::format("the {} image cannot be read: {}", coder, reason)};
}

Owned<Image, DestroyImageList> Read(const MagickRequest& request, ExceptionInfo& problem) {
  // The pixels of a very large image are kept in a file.
  SetImageRegistry(StringRegistryType, "temporary-path", WideToUtf8(TempFolder()).c_str(),
                   &problem);

  const Owned<ImageInfo, DestroyImageInfo> options(AcquireImageInfo());
  CopyMagickString(options->magick, request.coder, MaxTextExtent);
  // The prefix in the file name names the format outright, so the library does not guess it from
  // the bytes.
  CopyMagickString(options->filename, fmt::format("{}:", request.coder).c_str(), MaxTextExtent);
  options->scene = request.scene;
  options->number_scenes = 1;
  // The caller decides whether the merged picture of a PSD file lies on white.
  SetImageOption(options.get(), "psd:alpha-unblend", "off");

  Owned<Image, DestroyImageList> picture(
      BlobToImage(options.get(), request.bytes.data(), request.bytes.size(), &problem));
  // Damaged data can give both a picture and an error, and such a partial picture is refused.
  // Warnings rank below ErrorException and pass.
  if (!picture || problem.severity >= ErrorException) throw FailureOf(problem, request.coder);
  return picture;
}

bool ExportIndices(const Image& picture, KitImage& image, ExceptionInfo& problem) {
  // Colours past the end of the palette are not copied, and entries past the picture's own colours
  // stay black.
  for (size_t i = 0; i < std::min(picture.colors, image.palette.size()); ++i) {
    const PixelPacket& color = picture.colormap[i];
    image.palette[i] = {ScaleQuantumToChar(color.red), ScaleQuantumToChar(color.green),
                        ScaleQuantumToChar(color.blue)};
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    // The index queue belongs to the region asked for last, so each row must be requested here
    // first, though its colours are not used.
    if (!GetVirtualPixels(&picture, 0, y, image.width, 1, &problem)) return false;
    const IndexPacket* indices = GetVirtualIndexQueue(&picture);
    if (!indices) return false;
    std::copy_n(indices, image.width, image.row(y));
  }
  return true;
}

bool Export(Image& picture, KitImage& image, ExceptionInfo& problem) {
  // Gray pictures with more than 256 levels do not fit byte indices, so they take the sampled way
  // below.
  if (image.bits == 8 && picture.storage_class == PseudoClass &&
      (picture.colors <= image.palette.size() || picture.colorspace != GRAYColorspace)) {
    return ExportIndices(picture, image, problem);
  }
  // Channels are exported as they are stored, so without this step "R" would give cyan for a CMYK
  // picture.
  if (picture.colorspace == CMYKColorspace || picture.colorspace == YCCColorspace) {
    TransformImageColorspace(&picture, sRGBColorspace);
  }
  // Entry i of this ramp is gray i, so an exported sample of 200 is shown as gray 200. Images of
  // 24 and 32 bits do not index it.
  image.palette = GrayRamp();
  const char* channels = image.bits == 8 ? "R" : image.bits == 24 ? "RGB" : "RGBA";
  return ExportImagePixels(&picture, 0, 0, image.width, image.height, channels, CharPixel,
                           image.pixels.data(), &problem);
}

}  // namespace

RAVELO_API void MagickDecode(const MagickRequest& request, KitImage& image) {
  // ImageMagick keeps settings and lazily loaded tables for the whole process.
  static std::mutex mutex;
  // Declared before the library's objects, the lock is released after they are destroyed, so
  // freeing them is covered too.
  const std::lock_guard lock(mutex);
  StartMagick();

  const Owned<ExceptionInfo, DestroyExceptionInfo> problem(AcquireExceptionInfo());
  const auto picture = Read(request, *problem);
  // The size comes from the decoded picture, not from the request, and Allocate checks it once
  // more before Export fills the rows.
  image = KitImage::Allocate(picture->columns, picture->rows, request.bits);
  if (!Export(*picture, image, *problem)) throw FailureOf(*problem, request.coder);
}

}  // namespace ravelo
