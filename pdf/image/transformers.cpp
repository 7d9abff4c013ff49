/*
 * Reads images of several formats through the kit. ReadInfo takes what the header tells and
 * settles the depths from page_.file_bits; Load then decodes, in most formats at
 * page_.loaded_bits, or for a JPEG only checks the data. So ReadInfo has to come before Load. The
 * metafile and Photo CD readers add only a Load.
 */
#include "pdf/image/transformers.h"

#include "imaging/bmp.h"
#include "imaging/jpeg.h"
#include "imaging/metafile.h"
#include "imaging/pcx.h"
#include "imaging/photo_cd.h"
#include "imaging/png.h"
#include "imaging/tga.h"
#include "imaging/wbmp.h"
#include "platform/last_error.h"
#include "ravelo/errors.h"

namespace ravelo {

bool BMPTransformer::ReadInfo() {
  if (!TakeInfo(KitBmpInfo(source()))) return false;
  const uint32_t bits = page_.file_bits;
  // Depths of 1 and 32 stay, 4 becomes 8, and the rest, such as 16, becomes 24.
  SetDepths(bits == 1 || bits == 32 ? bits : bits == 4 || bits == 8 ? 8 : 24);
  return true;
}

bool BMPTransformer::Load() { return TakeImage(KitReadBmp(source(), page_.loaded_bits)); }

bool JPGTransformer::ReadInfo() {
  const std::optional<JpegInfo> info = KitJpegInfo(source());
  if (!TakeInfo(info)) return false;
  // Density numbers without a unit give only an aspect ratio, so the Exif resolution, where there
  // is one, is set over what TakeInfo took.
  if (info->resolution.unit == ResolutionUnit::kNone && info->exif_resolution) {
    SetResolution(*info->exif_resolution);
  }
  SetDepths(page_.file_bits == 8 ? 8 : 24);
  return true;
}

bool JPGTransformer::Load() { return KitCheckJpeg(source()) || FailWithKitError(); }

bool PNGTransformer::ReadInfo() {
  if (!TakeInfo(KitPngInfo(source()))) return false;
  SetDepths(page_.file_bits);
  return true;
}

bool PNGTransformer::Load() { return TakeImage(KitReadPng(source(), page_.loaded_bits)); }

bool PCXTransformer::ReadInfo() {
  if (!TakeInfo(KitPcxInfo(source()))) return false;
  const uint32_t bits = page_.file_bits;
  // 1 stays, 2 to 4 are widened to 8, and anything above 8 becomes 24.
  SetDepths(bits == 1 ? 1 : bits <= 4 || bits == 8 ? 8 : 24);
  return true;
}

bool PCXTransformer::Load() { return TakeImage(KitReadPcx(source(), page_.loaded_bits)); }

bool TGATransformer::ReadInfo() {
  if (!TakeInfo(KitTgaInfo(source()))) return false;
  const uint32_t bits = page_.file_bits;
  SetDepths(bits <= 8 ? 8 : bits == 32 ? 32 : 24);
  return true;
}

bool TGATransformer::Load() { return TakeImage(KitReadTga(source(), page_.loaded_bits)); }

bool PSDTransformer::ReadInfo() {
  const std::optional<PsdInfo> info = KitPsdInfo(source());
  if (!TakeInfo(info)) return false;
  // Load decides by this mode. Until it is set here the member says kBitmap, which Load lets
  // through.
  color_mode_ = info->color_mode;
  SetDepths(FitsPalette(color_mode_) ? 8 : 24);
  return true;
}

bool PSDTransformer::Load() {
  // ReadInfo accepts these modes, so they are refused only here, before the kit decodes anything.
  if (color_mode_ == PsdColorMode::kMultichannel || color_mode_ == PsdColorMode::kLab) {
    return Fail(IMG_E_UNSUPPORTED_IMAGE,
                "PSD images in Lab or multichannel mode are not supported");
  }
  return TakeImage(KitReadPsd(source(), page_.loaded_bits));
}

bool WBMPTransformer::ReadInfo() {
  // Nothing is read from the file here, so a damaged one is first noticed in Load.
  page_.file_bits = 1;
  SetDepths(1);
  SetCompression(kImageCompressionFlate);
  return true;
}

bool WBMPTransformer::Load() { return TakeImage(KitReadWbmp(source())); }

bool WMFTransformer::Load() {
  constexpr int kSide = 768;
  return TakeImage(KitRenderMetafile(path(), kSide, kSide));
}

bool PCDTransformer::Load() {
  constexpr size_t kBaseStep = 3;  // 768 by 512 pixels.
  return TakeImage(KitReadPhotoCd(source(), kBaseStep));
}

bool PCDITransformer::Load() { return TakeImage(KitReadPhotoCdOverview(source(), 0)); }

}  // namespace ravelo
