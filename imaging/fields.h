// Numbers in a file's header. Reading past the end throws a KitFailure.
#pragma once

#include <cstdint>
#include <string_view>

#include "imaging/kit_error.h"

namespace ravelo {

enum class ByteOrder { kLittle, kBig };

class Fields {
 public:
  Fields(std::string_view bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

  size_t size() const { return bytes_.size(); }

  std::string_view Bytes(uint64_t offset, uint64_t count) const {
    if (offset > size() || count > size() - offset) throw CutOffFailure();
    return bytes_.substr(offset, count);
  }

  uint64_t Number(uint64_t offset, size_t width) const {
    const std::string_view field = Bytes(offset, width);
    uint64_t number = 0;
    for (size_t i = 0; i < width; ++i) {
      const char next = field[order_ == ByteOrder::kBig ? i : width - 1 - i];
      number = number << 8 | static_cast<uint8_t>(next);
    }
    return number;
  }

  uint8_t U8(uint64_t offset) const { return Number(offset, 1); }
  uint16_t U16(uint64_t offset) const { return Number(offset, 2); }
  uint32_t U32(uint64_t offset) const { return Number(offset, 4); }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

 private:
  std::string_view bytes_;
  ByteOrder order_;
};

}  // namespace ravelo
