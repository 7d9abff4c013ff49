// The check of a JPEG 2000 file's headers, on bytes of any kind. Bytes that are no JPEG 2000 file
// are also taken as the marker segments of a main header, and after a start of a tile-part (FF 90)
// as those of the tile-part's header, between sound segments of their own, so that coding styles
// and quantizations of the image, its components and its tile are checked with what they meet.
#include <string>
#include <string_view>

#include "imaging/kit_error.h"
#include "pdf/image/jpeg2000_check.h"

namespace {

using namespace std::string_view_literals;

// Three components of 16 by 16 samples, and one tile.
constexpr std::string_view kStartAndSize =
    "\xFF\x4F\xFF\x51\x00\x2F\x00\x00\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x03\x07\x01\x01\x07\x01\x01\x07\x01\x01"sv;
// Runs on to the end marker.
constexpr std::string_view kTilePart = "\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x01"sv;
constexpr std::string_view kDataAndEnd = "\xFF\x93\x80\x80\x80\x80\xFF\xD9"sv;

void Check(std::string_view file) {
  ravelo::CatchKitFailure([&] {
    ravelo::CheckJpeg2000(file);
    return true;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  const size_t tile = std::min(bytes.find(kTilePart.substr(0, 2)), bytes.size());
  std::string framed(kStartAndSize);
  framed.append(bytes.substr(0, tile)).append(kTilePart);
  if (tile < bytes.size()) framed.append(bytes.substr(tile + 2));
  Check(framed.append(kDataAndEnd));
  return 0;
}
