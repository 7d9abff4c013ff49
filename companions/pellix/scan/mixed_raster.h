// A scan as a one-bit text mask with low-resolution colour layers.
#pragma once

#include <optional>
#include <string>

#include "companions/pellix/scan/page_survey.h"
#include "companions/pellix/scan/work_share.h"

namespace ravelo::pellix {

struct EncodedLayer {
  int width;
  int height;
  std::string data;
};

struct MixedRaster {
  EncodedLayer mask;
  EncodedLayer ink;
  EncodedLayer paper;
};

// Whether the image is whole, opaque, not one-bit already, and of a size worth the work.
bool SuitsMixedRaster(const PlacedImage& scan);

// What making the image's layers takes.
PageLoad MixedRasterLoad(const PlacedImage& scan);

// Makes the layers of the image in a PDF from WriteImagePdf; nothing when it is damaged or is no
// page of text. It touches no PDF object, so it may run on any thread.
std::optional<MixedRaster> MakeMixedRaster(const std::string& image_pdf, double dots_per_inch);

// Puts a form that draws the layers in the image's place, so the page's content stays as it is.
// False, with nothing changed, when they are not smaller.
bool ReplaceScan(const PlacedImage& scan, const MixedRaster& layers);

}  // namespace ravelo::pellix
