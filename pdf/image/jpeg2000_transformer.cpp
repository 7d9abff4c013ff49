#include "pdf/image/jpeg2000_transformer.h"

#include <cmath>

#include "imaging/fields.h"
#include "pdf/image/jpeg2000_check.h"

namespace ravelo {
namespace {

constexpr size_t kHeaderSearchSize = 65535;
constexpr size_t kBoxHeaderSize = 8;
constexpr std::string_view kCodestreamStart = "\xFF\x4F\xFF\x51";
constexpr std::string_view kSignatureBox("\0\0\0\x0CjP  ", 8);

KitFailure Damaged() { return {KitError::kBadHeader, "the JPEG 2000 image is damaged"}; }

bool IsBox(const Fields& file, uint64_t box, std::string_view type) {
  return file.Bytes(box + 4, 4) == type;
}

int32_t PerInch(uint16_t numerator, uint16_t denominator, int8_t exponent) {
  if (denominator == 0) return 0;
  const float per_metre = static_cast<float>(numerator) *
                          std::pow(10.0f, static_cast<float>(exponent)) /
                          static_cast<float>(denominator);
  return WholeResolution(per_metre * 25.4f / 1000);
}

// A "res " box holds the resolution of the capture, that for display, or both.
Resolution ReadResolution(const Fields& file, uint64_t box) {
  constexpr size_t kInnerBoxSize = 18;
  const uint32_t length = file.U32(box);
  uint64_t inner = box + kBoxHeaderSize;
  if (length == kBoxHeaderSize + 2 * kInnerBoxSize) {
    if (!IsBox(file, inner, "resd")) inner += kInnerBoxSize;
    if (!IsBox(file, inner, "resd")) return {};
  } else if (length != kBoxHeaderSize + kInnerBoxSize) {
    return {};
  }
  const uint64_t at = inner + kBoxHeaderSize;
  return {ResolutionUnit::kInch,
          PerInch(file.U16(at + 4), file.U16(at + 6), static_cast<int8_t>(file.U8(at + 9))),
          PerInch(file.U16(at), file.U16(at + 2), static_cast<int8_t>(file.U8(at + 8)))};
}

KitInfo ParseCodestreamHeader(const Fields& stream) {
  const auto extent = [&](size_t end, size_t start) {
    return stream.U32(end) > stream.U32(start) ? stream.U32(end) - stream.U32(start) : 0;
  };
  // Only gray and RGB can be told from the number of components.
  const uint32_t components = stream.U16(40);
  return {extent(8, 16), extent(12, 20), components == 1 || components == 3 ? 8 * components : 0};
}

KitInfo ParseJpeg2000Header(std::string_view head) {
  const Fields file(head, ByteOrder::kBig);
  if (head.starts_with(kCodestreamStart)) return ParseCodestreamHeader(file);
  if (!head.starts_with(kSignatureBox)) throw Damaged();

  uint64_t header = 0;
  while (!IsBox(file, header, "jp2h") || file.U32(header) <= kBoxHeaderSize) {
    if (file.U32(header) < kBoxHeaderSize) throw Damaged();
    header += file.U32(header);
  }
  uint64_t box = header + kBoxHeaderSize;
  if (!IsBox(file, box, "ihdr")) throw Damaged();

  KitInfo info{.width = file.U32(box + 12), .height = file.U32(box + 8)};
  for (; box < header + file.U32(header) && file.U32(box) >= kBoxHeaderSize; box += file.U32(box)) {
    if (IsBox(file, box, "res ")) {
      info.resolution = ReadResolution(file, box);
      break;
    }
  }
  return info;
}

}  // namespace

bool JPG2KTransformer::Load() {
  const auto read = [&] {
    const std::string_view bytes = source().Bytes();
    CheckJpeg2000(bytes);  // It checks the size too.
    return ParseJpeg2000Header(bytes.substr(0, kHeaderSearchSize));
  };
  if (!TakeInfo(CatchKitFailure(read))) return false;
  page_.bits = page_.file_bits;
  return true;
}

}  // namespace ravelo
