#include "pdf/image/image_checks_ahead.h"

#include "platform/file_types.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

// Only a source with the extension of an image reaches an image reader.
std::vector<std::u16string> ImagesAmong(const std::vector<std::u16string>& sources) {
  std::vector<std::u16string> images;
  images.reserve(sources.size());
  for (const std::u16string& source : sources) {
    images.push_back(ListsType(kImageTypes, GetExtension(source)) ? source : std::u16string());
  }
  return images;
}

}  // namespace

ImageChecksAhead::ImageChecksAhead(const std::vector<std::u16string>& sources)
    : jpegs_(ImagesAmong(sources)) {}

}  // namespace ravelo
