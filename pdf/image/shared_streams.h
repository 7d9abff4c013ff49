// Streams that many pages of one new document hold alike.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "pdf/host/cos.h"

namespace ravelo {

// A palette, or the content that draws a picture of one size, is made once and shared by every page
// that holds it alike, so that a file of many small pictures costs no more than their pixels. Only
// the first kMostKept kinds are shared, so that the streams held stay few.
class SharedStreams {
 public:
  static constexpr size_t kMostKept = 64;

  explicit SharedStreams(CosDocument document) : document_(document) {}

  // A stream that the host compresses, as CosDocument::NewFlateStream makes it.
  CosObject FlateStream(std::string_view bytes);

 private:
  CosDocument document_;
  std::map<std::string, CosObject, std::less<>> streams_;
};

}  // namespace ravelo
