/*
 * Recognises and decodes one-bit images: both entry points parse the same variable-length header,
 * one to weigh its dimensions against the file's length, the other to copy the pixels behind it.
 */
#include "imaging/wbmp.h"

#include <algorithm>

#include "imaging/fields.h"

namespace ravelo {
namespace {

struct Header {
  uint64_t width = 0;
  uint64_t height = 0;
  // Starts past two leading bytes, which ParseHeader does not check, and ends as the offset of the
  // pixels.
  size_t size = 2;
};

// Seven bits a byte, for as long as the top bit is set; 0 for a number that does not end.
uint64_t TakeNumber(std::string_view bytes, size_t& position) {
  // Four bytes carry at most 28 bits, so the size computed in LooksLikeWbmp cannot overflow.
  constexpr size_t kLongest = 4;
  const size_t end = std::min(position + kLongest, bytes.size());
  uint64_t number = 0;
  while (position < end) {
    const uint8_t next = bytes[position++];
    // The bytes 0x81 0x00 give 1 << 7 | 0 = 128.
    number = number << 7 | (next & 0x7F);
    if (next < 0x80) return number;
  }
  return 0;
}

Header ParseHeader(std::string_view bytes) {
  Header header;
  header.width = TakeNumber(bytes, header.size);
  header.height = TakeNumber(bytes, header.size);
  return header;
}

}  // namespace

bool LooksLikeWbmp(std::string_view head, uint64_t file_size) {
  constexpr uint64_t kMostPadding = 16;
  if (!head.starts_with(std::string_view("\0\0", 2))) return false;
  const Header header = ParseHeader(head);
  // Rows fill whole bytes: 10 pixels take 2.
  const uint64_t end = header.size + (header.width + 7) / 8 * header.height;
  // A zero dimension, also from an unended number, leaves `end` at header.size and is refused.
  return end > header.size && end <= file_size && file_size - end <= kMostPadding;
}

std::optional<KitImage> KitReadWbmp(const KitSource& source) {
  return CatchKitFailure([&] {
    const Header header = ParseHeader(source.Bytes());
    KitImage image = KitImage::Allocate(header.width, header.height, 1);
    const Fields file(source.Bytes(), ByteOrder::kBig);
    std::ranges::copy(file.Bytes(header.size, image.pixels.size()), image.pixels.data());
    image.palette = GrayRamp(2);
    return image;
  });
}

}  // namespace ravelo
