// While a job converts one source, the images that come next are checked on the idle cores.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "imaging/jpeg_checks_ahead.h"

namespace ravelo {

// Owned by the loop that converts the sources, which tells it before each one. The conversions
// come out as they would without it, only sooner. Destroying it stops the checks.
class ImageChecksAhead {
 public:
  explicit ImageChecksAhead(const std::vector<std::u16string>& sources);

  void MoveTo(size_t index) { jpegs_.MoveTo(index); }

 private:
  JpegChecksAhead jpegs_;
};

}  // namespace ravelo
