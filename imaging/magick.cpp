/*
 * Loads a module on the first decode, keeps it for the process, and has its exported function fill
 * an image, failing when that function is not found.
 */
#include "imaging/magick.h"

#include "imaging/kit_error.h"
#include "platform/folders.h"
#include "platform/module.h"

namespace ravelo {

KitImage DecodeWithMagick(const MagickRequest& request) {
  static const Module module = Module::Load(InstallFolder() + u"magick_reader.so");
  auto* decode = module.Find<MagickDecodeProc>("MagickDecode");
  if (!decode) {
    throw KitFailure{KitError::kOpenFailed, "the reader for this image format is not installed"};
  }
  KitImage image;
  decode(request, image);
  return image;
}

}  // namespace ravelo
