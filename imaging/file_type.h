#pragma once

#include "imaging/kit_source.h"

namespace ravelo {

enum class ImageType {
  kUnknown = 0,
  kBmp = 1,
  kGif = 2,
  kJpeg = 3,
  kPng = 4,
  kPcx = 5,
  kTiff = 6,
  kWmf = 7,
  kEmf = 8,
  kPsd = 10,
  kWbmp = 13,
  kTga = 14,
  kPhotoCdOverview = 15,
  kPhotoCd = 16,
  kJp2 = 17,
  kJpeg2000Codestream = 18,
  kCompoundFile = 19,
};

// Judges by the file's first bytes alone.
ImageType KitGuessFileType(const KitSource& source);

}  // namespace ravelo
