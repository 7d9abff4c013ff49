// Pixels from Ghostscript, which knows every colour space and filter. The results are PNM files.
// Rendering touches no PDF object, so it may run on any thread. Failures throw.
#pragma once

#include <string>

#include "companions/pellix/pdf/objects.h"

namespace ravelo::pellix {

enum class Shades { kGray, kColor };

// The page as it is shown, in gray and without its annotations.
void RenderPage(const std::string& pdf, int page_number, double dots_per_inch,
                const std::string& output);

// Writes a PDF of nothing but this image, without its masks, for RenderImage.
void WriteImagePdf(Object image, const std::string& pdf);

// That PDF's image, pixel for pixel; false when it is damaged.
bool RenderImage(const std::string& pdf, Shades shades, const std::string& output);

}  // namespace ravelo::pellix
